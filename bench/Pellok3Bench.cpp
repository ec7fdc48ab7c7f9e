// Compiling a 1000-needle pattern into its machine file set, 5000 rows of
// plain jersey, 2700 rows of a three-colour jacquard and 4000 rows of three
// intarsia areas, each against merely reading the same inputs and writing
// outputs of the same size.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <string>

#include <vector>

namespace {

using vekbench::CompiledSwatch;
using vekbench::Start;
using vekbench::SwatchKind;

// Made at the first use, so that a filtered run makes only the swatch it runs.
const CompiledSwatch& TheSwatch(SwatchKind kind) {
    if (kind == SwatchKind::Jacquard) {
        static const CompiledSwatch jacquard(SwatchKind::Jacquard);
        return jacquard;
    }
    if (kind == SwatchKind::Intarsia) {
        static const CompiledSwatch intarsia(SwatchKind::Intarsia);
        return intarsia;
    }
    static const CompiledSwatch plain;
    return plain;
}

void CountCells(benchmark::State& state, const CompiledSwatch& swatch) {
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(CompiledSwatch::Needles) * swatch.Rows(),
                           benchmark::Counter::kIsIterationInvariantRate);
}

void Pellok3Compile(benchmark::State& state, Start start, SwatchKind kind) {
    const CompiledSwatch& swatch = TheSwatch(kind);
    vekbench::RunRounds(state, start, [&] {
        if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
        }
    });
    CountCells(state, swatch);
}

// Reads every input whole and writes as many bytes as the compile writes.
void Pellok3CompileBaseline(benchmark::State& state, Start start, SwatchKind kind) {
    const CompiledSwatch& swatch = TheSwatch(kind);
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
    CountCells(state, swatch);
}

// Each compile and its baseline for one kind of swatch.
vekbench::ColdAndWarm CompileOf(const std::string& name, SwatchKind kind) {
    return {name,
            [kind](benchmark::State& state, Start start) { Pellok3Compile(state, start, kind); },
            [kind](benchmark::State& state, Start start) {
                Pellok3CompileBaseline(state, start, kind);
            }};
}

const vekbench::ColdAndWarm Compile = CompileOf("Pellok3Compile", SwatchKind::Plain);
const vekbench::ColdAndWarm CompileJacquard =
    CompileOf("Pellok3CompileJacquard", SwatchKind::Jacquard);
const vekbench::ColdAndWarm CompileIntarsia =
    CompileOf("Pellok3CompileIntarsia", SwatchKind::Intarsia);

}  // namespace
