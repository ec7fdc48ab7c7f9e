// The full compile of jacquard rows: 2000 needles of 10000 rows of a
// three-colour jacquard (weave mode 31) backed every other needle on the
// back bed (backing kind 2), its colours in blocks of 8 needles by 8 rows
// that step along each block row; yarn page 1 knits colours 1, 2 and 3
// with yarns 3, 4 and 5, which all start on the left. Against the full
// compile of plain jersey of the same size.
#include "bench/support/FullCompileRuns.h"

#include <array>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace jacquardcompilebench {

using vekbench::kFullCompileNeedles;
using vekbench::kFullCompileRows;

constexpr std::array<std::uint8_t, 3> kYarns{3, 4, 5};
constexpr std::uint8_t kThreeColours = 31;
constexpr std::uint8_t kBackingKind = 2;
constexpr std::uint8_t kYarnPage = 1;
constexpr std::uint32_t kBlock = 8;

compiletest::DocumentArchive JacquardArchive(std::uint32_t needles, std::uint32_t rows) {
    compiletest::DocumentArchive archive = vekbench::JerseyArchive(needles, rows);
    vekbench::AddIntarsiaCanvas(archive, [](std::uint32_t row, std::uint32_t needle) {
        return static_cast<std::uint8_t>(1 + (needle / kBlock + row / kBlock) % 3);
    });
    for (std::uint32_t row = 0; row < rows; ++row) {
        vekbench::SetFuncItem(archive, row, 14, 1, kThreeColours);
        vekbench::SetFuncItem(archive, row, 14, 2, kBackingKind);
        vekbench::SetFuncItem(archive, row, 14, 3, kYarnPage);
    }
    archive.ysy = vekbench::YarnsOnTheLeft({kYarns.begin(), kYarns.end()});
    // Entries of four bytes: {colour, yarn colour, second yarn colour, 0}.
    std::uint8_t* page =
        archive.ysy.data() + vekbench::kYsySidesBytes + (kYarnPage - 1U) * vekbench::kYarnPageBytes;
    for (std::size_t colour = 0; colour < kYarns.size(); ++colour) {
        page[colour * 4] = static_cast<std::uint8_t>(colour + 1);
        page[colour * 4 + 1] = compile::CCompileAssist::Yarn2ColorNo(kYarns[colour]);
    }
    return archive;
}

const vekbench::FullCompileAgainstJersey JacquardCompileOfThreeColours{
    "JacquardCompile", u"JACQUARD.VEK"_qs,
    [] { return JacquardArchive(kFullCompileNeedles, kFullCompileRows); }, 4};

}  // namespace jacquardcompilebench
