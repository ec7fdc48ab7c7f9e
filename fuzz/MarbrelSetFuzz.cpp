// The Marbrel 6.05 readers over any file bytes: the member-size check names
// a member exactly when its size does not go with the knit bitmap, the YSY
// reader writes only the machine's fixed header and blocks, and the UWD
// reader gives a full block of user micros and never reads past the file.
//
// Input: six bytes of member sizes (knit width and height, OPT height,
// intarsia width, jacquard height, all 0-15), then the file.

#include "flatmachine/import/Marbrel605.h"
#include "fuzz/FuzzTarget.h"

#include "compiler/assist/CompileAssist.h"

#include <span>

namespace {

QImage Member(int width, int height) {
    QImage member(width, height, QImage::Format_Indexed8);
    member.fill(0);
    return member;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    constexpr std::size_t kSizeBytes = 6;
    if (input.size() < kSizeBytes) {
        return 0;
    }
    const auto side = [&](std::size_t i) { return 1 + (input[i] & 15); };
    const QImage knit = Member(side(0), side(1));
    const QImage opt = Member(velmar::kMarbrelOptColumns, side(2));
    const QImage intarsia = Member(side(3), side(1));
    const QImage jacquard = Member(side(0), side(4));
    const velmar::MarbrelSources set{
        .opt = opt, .knit = knit, .intarsia = intarsia, .jacquard = jacquard};
    const bool fits = opt.height() == knit.height() && intarsia.size() == knit.size() &&
                      jacquard.size() == knit.size();
    vekfuzz::require(velmar::MismatchedMarbrelMember(set).isEmpty() == fits);
    if (fits) {
        vekfuzz::require(velmar::ConvertMarbrel605(
                             set, {.systems = side(5) % 5, .canvasRows = side(5), .palette = {}})
                             .has_value());
    }
    input = input.subspan(kSizeBytes);
    velmar::YsyHeader header{};
    velmar::YsyBlocks blocks{};
    velmar::ReadMarbrelYsy(input, header, blocks);
    vekfuzz::require(velmar::ReadMarbrelUwd(input).size() == compile::UwdBlockBytes);
    return 0;
}
