/*
 * Saves, loads or resets the compile options by passing the key list of each option page in turn
 * to the shared serialising helpers.
 */
#include "flatmachine/compile/CompileOptions.h"

#include "platform/archive/ValuePairs.h"

namespace velmar {

void CompileOptions::SaveCompileParameters(platform::ArchiveWriter& archive,
                                           const std::function<int(OptionKey)>& valueOf) {
    for (const std::span<const OptionKey> page : kOptionPageKeys) {
        SerializeStore(archive, page, valueOf);
    }
    // Written once after the last page, so the pages form one list.
    platform::writeEndPair(archive);
}

void CompileOptions::LoadCompileParameters(const platform::ValuePairs& pairs) {
    for (const std::span<const OptionKey> page : kOptionPageKeys) {
        SerializeLoad(pairs, page);
    }
}

void CompileOptions::LoadDefaultCompileParameters() {
    for (const std::span<const OptionKey> page : kOptionPageKeys) {
        LoadDefaultOptions(page);
    }
}

}  // namespace velmar
