// The YSY, UWD and 1X1 readers of exported file sets over any file bytes, in
// each form the set's OPT width chooses: they write only the machine's fixed
// header and blocks, give no more user-micro data than a full block and no
// table beyond 64 x 64.
//
// Input: one byte of form (bits 0-1: OPT of 106, 109, 130 or 119 columns,
// bit 2: a PXP member), then the file.

#include "flatmachine/import/SetSideFiles.h"
#include "fuzz/FuzzTarget.h"

#include "compiler/assist/CompileAssist.h"

#include <array>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.empty()) {
        return 0;
    }
    constexpr std::array kOptWidths{106, 109, 130, 119};
    const velmar::SetForm form{.optWidth = kOptWidths[input[0] & 3u],
                               .pxpPresent = (input[0] & 4u) != 0};
    input = input.subspan(1);
    velmar::YsyHeader header{};
    velmar::YsyBlocks blocks{};
    velmar::ReadYsyFile(input, form, header, blocks);
    const std::vector<std::uint8_t> uwd = velmar::ReadSetUwdFile(input, form);
    vekfuzz::require(uwd.size() <= compile::UwdBlockBytes);
    if (const std::optional<velmar::OneByOneTable> table = velmar::ReadOneByOne(input)) {
        vekfuzz::require(table->rows >= 0 && table->rows <= velmar::kOneByOneSide);
        vekfuzz::require(table->columns >= 0 && table->columns <= velmar::kOneByOneSide);
    }
    return 0;
}
