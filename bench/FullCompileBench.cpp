// The full compile of a saved pattern document straight into an HCD file:
// 2000 needles of 10000 rows of plain jersey, against the compile program's
// compile of the same jersey into its machine file set in this process.
#include "bench/support/CompiledSwatch.h"
#include "bench/support/FullCompileRuns.h"

#include <benchmark/benchmark.h>

namespace {

using vekbench::kFullCompileNeedles;
using vekbench::kFullCompileRows;
using vekbench::Start;

const vekbench::CompiledSwatch& TheSwatch() {
    static const vekbench::CompiledSwatch swatch(vekbench::SwatchKind::Plain,
                                                 {kFullCompileNeedles, kFullCompileRows});
    return swatch;
}

void CompileProgram(benchmark::State& state, Start start) {
    const vekbench::CompiledSwatch& swatch = TheSwatch();
    vekbench::RunRounds(state, start, [&] {
        if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
        }
    });
    vekbench::CountFullCompileCells(state);
}

const vekbench::ColdAndWarm FullCompileOfJersey{"FullCompile", vekbench::CompileJersey,
                                                CompileProgram, vekbench::Aim::Ratio(2),
                                                vekbench::Aim::Ratio(2)};

}  // namespace
