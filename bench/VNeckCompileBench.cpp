// The full compile of 2000 needles by 10000 rows: 1000 rows of jersey under
// a V-neck of 9000 rows, whose neck opens at the middle needle and widens by
// a needle on each side every tenth row; yarn 1 knits the left half, yarn 2
// the right, as the document's carrier table starts them. Against the full
// compile of the same plain jersey.
#include "bench/support/FullCompileRuns.h"

#include <algorithm>

namespace {

using vekbench::kFullCompileNeedles;
using vekbench::kFullCompileRows;

constexpr std::uint32_t kJerseyRows = 1000;
constexpr std::uint8_t kLeftYarn = 1;
constexpr std::uint8_t kRightYarn = 2;
constexpr std::uint8_t kVNeckMode = 91;

compiletest::DocumentArchive VNeckArchive(std::uint32_t needles, std::uint32_t rows) {
    compiletest::DocumentArchive archive = compiletest::JerseyArchive(needles, rows);
    const auto halfNeck = [&](std::uint32_t row) {
        return std::min((row - kJerseyRows) / 10, needles / 2 - 1);
    };
    const auto inNeck = [&](std::uint32_t row, std::uint32_t needle) {
        return row >= kJerseyRows && needle > needles / 2 - 1 - halfNeck(row) &&
               needle < needles / 2 + halfNeck(row);
    };
    compiletest::AddIntarsiaCanvas(archive, [&](std::uint32_t row, std::uint32_t needle) {
        if (row < kJerseyRows || inNeck(row, needle)) {
            return std::uint8_t{0};
        }
        return needle < needles / 2 ? kLeftYarn : kRightYarn;
    });
    compiletest::DocumentCanvas& knit = compiletest::CanvasOf(archive, u"VIEW_TYPE_KNIT"_qs);
    for (std::uint32_t row = kJerseyRows; row < rows; ++row) {
        // Memory rows run from the top.
        std::uint8_t* cells = knit.cells.data() + std::size_t{rows - 1 - row} * needles;
        for (std::uint32_t needle = 0; needle < needles; ++needle) {
            if (inNeck(row, needle)) {
                cells[needle] = 0;
            }
        }
        compiletest::SetFuncItem(archive, row, 14, 1, kVNeckMode);
        compiletest::SetFuncItem(archive, row, 14, 2, 1);
    }
    return archive;
}

const vekbench::FullCompileAgainstJersey VNeckCompile{
    "FullCompileVNeck", u"VNECK.VEK"_qs,
    [] { return VNeckArchive(kFullCompileNeedles, kFullCompileRows); }, 2};

}  // namespace
