// The full compile of jacquard rows: 2000 needles of 10000 rows of a
// three-colour jacquard (weave mode 31) backed every other needle on the
// back bed (backing kind 2), its colours in blocks of 8 needles by 8 rows
// that step along each block row; yarn page 1 knits colours 1, 2 and 3
// with yarns 3, 4 and 5, which all start on the left. Against the full
// compile of plain jersey of the same size.
#include "bench/support/FullCompileRuns.h"

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace jacquardcompilebench {

const vekbench::FullCompileAgainstJersey JacquardCompileOfThreeColours{
    "JacquardCompile", u"JACQUARD.VEK"_qs,
    [] {
        return compiletest::JacquardArchive(
            {.needles = vekbench::kFullCompileNeedles, .rows = vekbench::kFullCompileRows});
    },
    4};

}  // namespace jacquardcompilebench
