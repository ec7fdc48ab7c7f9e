// The reader of settings files of pairs (shadow settings, compile options)
// over any bytes: it either refuses the file and leaves the pairs as they
// were, or reads pairs that a file written from them gives back.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairFile.h"

namespace {

using vekfuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::ValuePairs untouched{{u"kept"_qs, 7}};
    platform::ValuePairs pairs = untouched;
    if (platform::ReadValuePairFile(vekfuzz::inputBytes(data, size), pairs) !=
        platform::PairFileStatus::Read) {
        require(pairs == untouched);
        return 0;
    }
    platform::ArchiveWriter list;
    for (const auto& [name, value] : pairs) {
        platform::writeValuePair(list, name, value);
    }
    platform::writeEndPair(list);
    platform::ValuePairs again;
    require(platform::ReadValuePairFile(platform::ValuePairFileBytes(list), again) ==
            platform::PairFileStatus::Read);
    require(again == pairs);
    return 0;
}
