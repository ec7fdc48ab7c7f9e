// Compiling a plain 1000-needle, 5000-row pattern into its machine file set,
// against merely reading the same inputs and writing outputs of the same size.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <vector>

namespace {

using vekbench::CompiledSwatch;
using vekbench::Start;

const CompiledSwatch& TheSwatch() {
    static const CompiledSwatch swatch;
    return swatch;
}

void CountCells(benchmark::State& state) {
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(CompiledSwatch::Needles) * CompiledSwatch::Rows,
                           benchmark::Counter::kIsIterationInvariantRate);
}

void Pellok3Compile(benchmark::State& state, Start start) {
    const CompiledSwatch& swatch = TheSwatch();
    vekbench::RunRounds(state, start, [&] {
        if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
        }
    });
    CountCells(state);
}

// Reads every input whole and writes as many bytes as the compile writes.
void Pellok3CompileBaseline(benchmark::State& state, Start start) {
    const CompiledSwatch& swatch = TheSwatch();
    if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    std::vector<qint64> sizes;
    for (const QString& extension : CompiledSwatch::Outputs) {
        sizes.push_back(QFile(swatch.Path(extension)).size());
    }
    vekbench::RunRounds(state, start, [&] {
        for (const QString& extension : CompiledSwatch::Inputs) {
            QFile input(swatch.Path(extension));
            if (!input.open(QIODevice::ReadOnly)) {
                state.SkipWithError("cannot read an input");
                return;
            }
            benchmark::DoNotOptimize(input.readAll().size());
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            vekbench::WriteFile(
                swatch.Path(u"copy."_qs + CompiledSwatch::Outputs[static_cast<qsizetype>(i)]),
                QByteArray(sizes[i], '\1'));
        }
    });
    CountCells(state);
}

const vekbench::ColdAndWarm Compile{"Pellok3Compile", Pellok3Compile, Pellok3CompileBaseline};

}  // namespace
