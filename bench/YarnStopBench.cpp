// The yarn stop display of a 2000 x 10000 pattern knitted with two carriers
// that take turns every 50 rows, against a memcpy of the knit canvas's
// cells: the look-ahead of each row must not grow with the rows above it.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/MemcpyCells.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/yarn/YarnStopDisplay.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace yarnstopbench {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kRows = 10000;
constexpr int kFuncColumns = 106;
constexpr int kRowsACarrier = 50;
constexpr std::array<std::uint8_t, velmar::kYarnStopCarriers> kSides{1, 2};

struct Pattern {
    Pattern() : knit(BlankCanvas(kWidth, kRows)), funcLine(BlankCanvas(kFuncColumns, kRows)) {
        const auto carrier =
            static_cast<int>(compile::CCompileAssist::GetFuncOffset(compile::funcline::kCarrier));
        for (int y = 0; y < kRows; ++y) {
            // A fabric that narrows and widens, so that carriers rest beside it.
            const int margin = y % 200;
            std::memset(knit.scanLine(y) + margin, 1,
                        static_cast<std::size_t>(kWidth - 2 * margin));
            funcLine.scanLine(y)[carrier] = (kRows - 1 - y) / kRowsACarrier % 2 == 0 ? 1 : 2;
        }
        funcLine.scanLine(0)[compile::CCompileAssist::GetFuncOffset(compile::funcline::kEndMark)] =
            1;
    }

    QImage knit;
    QImage funcLine;
};

const Pattern& SharedPattern() {
    static const Pattern pattern;
    return pattern;
}

void DisplayYarnStop(benchmark::State& state, Start start) {
    const Pattern& pattern = SharedPattern();
    RunRounds(state, start, [&] {
        const velmar::YarnStopOutcome outcome =
            velmar::TraceYarnStops(pattern.knit, pattern.funcLine, kSides);
        if (!std::holds_alternative<velmar::YarnStopMarks>(outcome)) {
            state.SkipWithError("the display was refused");
        }
        benchmark::DoNotOptimize(outcome);
    });
}

// The knit canvas's cells copied into memory that the set-up only
// allocated, as the display copies the rows it marks.
void MemcpyKnit(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kRows} * kWidth);
}

const ColdAndWarm YarnStop{"DisplayYarnStop", DisplayYarnStop, MemcpyKnit, Aim::Ratio(5),
                           Aim::Ratio(5)};

}  // namespace yarnstopbench
