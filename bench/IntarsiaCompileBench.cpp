// The full compile of intarsia rows (knit mode 81): 2000 needles of 10000
// rows of jersey in three areas side by side, knitted by yarns 3, 4 and 5,
// which all start on the left; the borders between the areas zigzag, so
// that every yarn's area moves from row to row. Against the full compile of
// the same plain jersey.
#include "bench/support/FullCompileRuns.h"

#include <array>
#include <cstdlib>

namespace {

using vekbench::kFullCompileNeedles;
using vekbench::kFullCompileRows;

constexpr std::array<std::uint8_t, 3> kYarns{3, 4, 5};
constexpr std::uint8_t kIntarsiaMode = 81;
// How far a border swings either way, and the rows of a swing.
constexpr std::int64_t kSwingNeedles = 50;
constexpr std::int64_t kSwingRows = 2 * kSwingNeedles;

compiletest::DocumentArchive IntarsiaArchive(std::uint32_t needles, std::uint32_t rows) {
    compiletest::DocumentArchive archive = compiletest::JerseyArchive(needles, rows);
    compiletest::AddIntarsiaCanvas(archive, [&](std::uint32_t row, std::uint32_t needle) {
        const std::int64_t swing =
            std::abs(std::int64_t{row} % (2 * kSwingRows) - kSwingRows) - kSwingNeedles;
        const std::int64_t shifted = std::int64_t{needle} + swing;
        const std::size_t area = shifted < std::int64_t{needles} / 3       ? 0
                                 : shifted < 2 * std::int64_t{needles} / 3 ? 1
                                                                           : 2;
        return compile::CCompileAssist::Yarn2ColorNo(kYarns[area]);
    });
    for (std::uint32_t row = 0; row < rows; ++row) {
        compiletest::SetFuncItem(archive, row, 14, 1, kIntarsiaMode);
        compiletest::SetFuncItem(archive, row, 14, 2, 1);
    }
    archive.ysy = compiletest::YarnsOnTheLeft({kYarns.begin(), kYarns.end()});
    return archive;
}

const vekbench::FullCompileAgainstJersey IntarsiaCompileOfThreeAreas{
    "IntarsiaCompile", u"INTARSIA.VEK"_qs,
    [] { return IntarsiaArchive(kFullCompileNeedles, kFullCompileRows); }, 2};

}  // namespace
