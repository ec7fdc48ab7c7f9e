// Compiling patterns into their machine file sets, each against the I/O
// floor of the same compile: reading its inputs whole and writing files of
// the sizes it writes, through the same working copies, syncs and renames
// that put the compile's file set in place (support/IoFloor.h).
//
// In this process: 1000 needles of 5000 rows of plain jersey, 2700 rows of
// a three-colour jacquard and 4000 rows of three intarsia areas, each against
// its floor in this process. End to end, the compile program started as the
// plug-in starts it, start-up included: plain jersey of 2000 x 10000, of
// 1000 x 5000 and of 200 x 1000, and the jacquard and intarsia swatches, each against the floor
// program started the same way, so that both pay for a fresh process. And
// the jacquard compile against a plain compile of the same size, beside the
// jacquard floor alone against that plain compile. Each case with an aim
// prints the ratio it aims at as its "aim" counter.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"
#include "bench/support/IoFloor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace {

using vekbench::CompiledSwatch;
using vekbench::Start;
using vekbench::SwatchKind;
using vekbench::SwatchSize;

// Within 3 x the I/O floor at every size; a small compile within 2 x, a
// large one end to end within 1.5 x.
constexpr double FloorAim = 3.0;
constexpr double SmallCompileFloorAim = 2.0;
constexpr double LargeCompileFloorAim = 1.5;
// A three-colour jacquard within 1.5 x plain jersey of the same size.
constexpr double JacquardAim = 1.5;
// End to end at 1000 x 5000.
constexpr double PlainCellsPerSecondAim = 50e6;

constexpr SwatchSize SmallPlain{200, 1000};
constexpr SwatchSize LargePlain{2000, 10000};

// Made at the first use, so that a filtered run makes only the swatches it runs.
const CompiledSwatch& TheSwatch(SwatchKind kind, SwatchSize size) {
    static std::map<std::tuple<SwatchKind, std::uint32_t, std::uint32_t>,
                    std::unique_ptr<CompiledSwatch>>
        swatches;
    std::unique_ptr<CompiledSwatch>& swatch = swatches[{kind, size.needles, size.rows}];
    if (!swatch) {
        swatch = std::make_unique<CompiledSwatch>(kind, size);
    }
    return *swatch;
}

const CompiledSwatch& TheSwatch(SwatchKind kind) {
    return TheSwatch(kind, CompiledSwatch::LargestOf(kind));
}

QString CompileProgram() {
    return QDir(QStringLiteral(VEK_PROGRAM_FOLDER)).filePath(u"pellok3"_qs);
}

// The I/O floor of a run of the compile program, built beside the benchmarks.
QString FloorProgram() {
    return QStringLiteral(VEK_IO_FLOOR_PROGRAM);
}

void CountCells(benchmark::State& state, const CompiledSwatch& swatch) {
    state.counters["cells/s"] =
        benchmark::Counter(swatch.Cells(), benchmark::Counter::kIsIterationInvariantRate);
}

void SetAim(benchmark::State& state, double aim) {
    state.counters["aim"] = aim;
}

template <typename Compile>
void Run(benchmark::State& state, Start start, const Compile& compile) {
    vekbench::RunRounds(state, start, [&] {
        if (const QString failure = compile(); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
        }
    });
}

// The floor of the swatch's compile, from its file set as the compile wrote it.
std::optional<vekbench::IoFloor> FloorOf(benchmark::State& state, const CompiledSwatch& swatch) {
    if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return std::nullopt;
    }
    return vekbench::IoFloor::Of(swatch.InputPaths(), swatch.BasePath());
}

// Reads every input whole and writes the compile's file set, in this process.
void FloorInProcess(benchmark::State& state, Start start, const CompiledSwatch& swatch) {
    const std::optional<vekbench::IoFloor> floor = FloorOf(state, swatch);
    if (!floor) {
        return;
    }
    Run(state, start, [&] { return floor->Run(); });
    CountCells(state, swatch);
}

// The same I/O by the floor program, a fresh process each round started as
// the compile program is.
void FloorByProgram(benchmark::State& state, Start start, const CompiledSwatch& swatch) {
    const std::optional<vekbench::IoFloor> floor = FloorOf(state, swatch);
    if (!floor) {
        return;
    }
    const QStringList words = floor->Words();
    Run(state, start, [&] { return vekbench::RunProgram(FloorProgram(), words); });
}

void InProcess(benchmark::State& state, Start start, const CompiledSwatch& swatch) {
    Run(state, start, [&] { return swatch.Compile(); });
    CountCells(state, swatch);
}

// The program's time is no CPU time of this process: its cells are counted
// against the wall clock of its rounds.
void EndToEnd(benchmark::State& state, Start start, const CompiledSwatch& swatch) {
    const QString program = CompileProgram();
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    int rounds = 0;
    Run(state, start, [&] {
        clock.start();
        QString failure = swatch.CompileWith(program);
        nanoseconds += clock.nsecsElapsed();
        ++rounds;
        return failure;
    });
    if (nanoseconds > 0) {
        state.counters["cells/s"] =
            swatch.Cells() * rounds / (static_cast<double>(nanoseconds) * 1e-9);
    }
}

// A compile of each swatch against its I/O floor, in this process from a
// cold and a warm start.
vekbench::ColdAndWarm InProcessOf(const std::string& name, SwatchKind kind) {
    return {name,
            [kind](benchmark::State& state, Start start) {
                InProcess(state, start, TheSwatch(kind));
                SetAim(state, FloorAim);
            },
            [kind](benchmark::State& state, Start start) {
                FloorInProcess(state, start, TheSwatch(kind));
            }};
}

struct EndToEndAims {
    double floor = FloorAim;
    std::optional<double> cellsPerSecond;
};

// Every round of the compile program is a fresh process.
vekbench::WarmOnly EndToEndOf(const std::string& name, SwatchKind kind, SwatchSize size,
                              EndToEndAims aims = {}) {
    return {name,
            [=](benchmark::State& state, Start start) {
                EndToEnd(state, start, TheSwatch(kind, size));
                SetAim(state, aims.floor);
                if (aims.cellsPerSecond) {
                    state.counters["aim cells/s"] = *aims.cellsPerSecond;
                }
            },
            [=](benchmark::State& state, Start start) {
                FloorByProgram(state, start, TheSwatch(kind, size));
            }};
}

const vekbench::ColdAndWarm Compile = InProcessOf("Pellok3Compile", SwatchKind::Plain);
const vekbench::ColdAndWarm CompileJacquard =
    InProcessOf("Pellok3CompileJacquard", SwatchKind::Jacquard);
const vekbench::ColdAndWarm CompileIntarsia =
    InProcessOf("Pellok3CompileIntarsia", SwatchKind::Intarsia);

const vekbench::WarmOnly Program =
    EndToEndOf("Pellok3Program", SwatchKind::Plain, CompiledSwatch::LargestOf(SwatchKind::Plain),
               {.cellsPerSecond = PlainCellsPerSecondAim});
const vekbench::WarmOnly ProgramLarge =
    EndToEndOf("Pellok3ProgramLarge", SwatchKind::Plain, LargePlain,
               {.floor = LargeCompileFloorAim, .cellsPerSecond = std::nullopt});
const vekbench::WarmOnly ProgramSmall =
    EndToEndOf("Pellok3ProgramSmall", SwatchKind::Plain, SmallPlain,
               {.floor = SmallCompileFloorAim, .cellsPerSecond = std::nullopt});
const vekbench::WarmOnly ProgramJacquard =
    EndToEndOf("Pellok3ProgramJacquard", SwatchKind::Jacquard,
               CompiledSwatch::LargestOf(SwatchKind::Jacquard));
const vekbench::WarmOnly ProgramIntarsia =
    EndToEndOf("Pellok3ProgramIntarsia", SwatchKind::Intarsia,
               CompiledSwatch::LargestOf(SwatchKind::Intarsia));

// The jacquard swatch against plain jersey of its size, both in this process.
const vekbench::WarmOnly JacquardAgainstPlain{
    "Pellok3JacquardAgainstPlain",
    [](benchmark::State& state, Start start) {
        InProcess(state, start, TheSwatch(SwatchKind::Jacquard));
        SetAim(state, JacquardAim);
    },
    [](benchmark::State& state, Start start) {
        InProcess(state, start,
                  TheSwatch(SwatchKind::Plain, CompiledSwatch::LargestOf(SwatchKind::Jacquard)));
    }};

// The jacquard swatch's reads and writes alone against the same plain
// compile: the least the case above can read while every byte it writes
// stays as it is. The jacquard swatch writes six PAT lines a row, plain
// jersey one.
const vekbench::WarmOnly JacquardFloorAgainstPlain{
    "Pellok3JacquardFloorAgainstPlain",
    [](benchmark::State& state, Start start) {
        FloorInProcess(state, start, TheSwatch(SwatchKind::Jacquard));
    },
    [](benchmark::State& state, Start start) {
        InProcess(state, start,
                  TheSwatch(SwatchKind::Plain, CompiledSwatch::LargestOf(SwatchKind::Jacquard)));
    }};

}  // namespace
