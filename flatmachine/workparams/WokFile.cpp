/*
 * Recognises a work file by its length alone and hands the matching bytes to TakeOlderForm.
 */
#include "flatmachine/workparams/WokFile.h"

#include "flatmachine/workparams/WorkParamValues.h"

namespace velmar {
namespace {

constexpr std::size_t kTrailingBytes = 12;

}  // namespace

bool ReadWokFile(std::span<const std::uint8_t> file, compile::tagWorkParamData& params) {
    for (const std::size_t values : {kStitchValues, std::size_t{256}, std::size_t{192}}) {
        const std::size_t form = OlderFormBytes(values);
        // No two accepted lengths coincide, so the order of the tries does not matter. A file of
        // 782 bytes matches 256 values as 770 + 12, and its first 770 bytes are taken.
        if (file.size() == form || file.size() == form + kTrailingBytes) {
            return TakeOlderForm(file.first(form), params);
        }
    }
    return false;
}

std::vector<std::uint8_t> WokFileBytes(const compile::tagWorkParamData& params) {
    return WorkParamBytes(params);
}

}  // namespace velmar
