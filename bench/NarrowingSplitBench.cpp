// The narrowing split, in both modes, of a 2000 x 10000 pattern whose every
// fourth row holds a narrowing colour on every tenth needle (2500 rows to
// insert, into the empty rows above it), against a memcpy of the four
// canvases' cells.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/MemcpyCells.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/NarrowingSplit.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace vekbench;
using velmar::narrowing::SplitOptions;
using velmar::narrowing::SplitOutcome;

constexpr int kWidth = 2000;
constexpr int kPatternRows = 10000;
constexpr int kRoomAbove = 2800;
constexpr int kHeight = kPatternRows + kRoomAbove;
constexpr int kFuncColumns = 106;
constexpr std::uint8_t kNarrowing = 20;

struct Pattern {
    Pattern()
        : knit(BlankCanvas(kWidth, kHeight)),
          intarsia(BlankCanvas(kWidth, kHeight)),
          jacquard(BlankCanvas(kWidth, kHeight)),
          funcLine(BlankCanvas(kFuncColumns, kHeight)) {
        const auto carrier =
            static_cast<int>(compile::CCompileAssist::GetFuncOffset(compile::funcline::kCarrier));
        for (int y = kRoomAbove; y < kHeight; ++y) {
            uchar* knitCells = knit.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                knitCells[x] = y % 4 == 0 && x % 10 == 0 ? kNarrowing : 1;
            }
            std::memset(intarsia.scanLine(y), 3, kWidth);
            std::memset(jacquard.scanLine(y), y % 2 == 0 ? 1 : 2, kWidth);
            funcLine.scanLine(y)[carrier] = 3;
        }
    }

    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
};

const Pattern& SharedPattern() {
    static const Pattern pattern;
    return pattern;
}

void Split(benchmark::State& state, Start start, bool keepColours) {
    const Pattern& pattern = SharedPattern();
    const SplitOptions options{
        .colours = {kNarrowing}, .separately = true, .keepColours = keepColours};
    const platform::Rect selection{0, kRoomAbove, kWidth, kHeight};
    RunRounds(state, start, [&] {
        velmar::BitmapList result;
        if (velmar::narrowing::SplitNarrowingRows(
                {pattern.knit, pattern.intarsia, pattern.jacquard, pattern.funcLine}, selection,
                options, result)
                    .outcome != SplitOutcome::Split ||
            result.size() != 4) {
            state.SkipWithError("the split was refused");
        }
        benchmark::DoNotOptimize(result);
    });
}

void KeepingColours(benchmark::State& state, Start start) {
    Split(state, start, true);
}

void FromTable(benchmark::State& state, Start start) {
    Split(state, start, false);
}

// The cells of the four canvases copied into memory that the set-up only
// allocated, as the split writes its new bitmaps.
void MemcpyCanvases(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kHeight} * (3 * kWidth + kFuncColumns));
}

const ColdAndWarm KeepColour{"NarrowingSplitKeepColours", KeepingColours, MemcpyCanvases,
                             Aim::Ratio(3), Aim::Ratio(3)};
const ColdAndWarm Table{"NarrowingSplitTable", FromTable, MemcpyCanvases, Aim::Ratio(3),
                        Aim::Ratio(3)};

}  // namespace
