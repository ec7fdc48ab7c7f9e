// Change To Background, 1x1 Conversion, Set Separately Transition and Auto
// Compress Empty of a 2000 x 10000 pattern whose left half holds knit,
// intarsia and jacquard cells, with its end mark half way down, runs of
// eight (1,3) rows above it and every fourth row empty below it, against a
// memcpy of the cells of the canvases each command reads.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/MemcpyCells.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/AutoEmpty.h"
#include "flatmachine/commands/ChangeToBackground.h"
#include "flatmachine/commands/OneByOneConversion.h"
#include "flatmachine/commands/SeparatelyTransition.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace patterncommandsbench {

using namespace vekbench;

constexpr int kWidth = 2000;
// Columns 0 to 999 hold cells and the other 1000 stay as BlankCanvas made them, though the
// commands are handed the full width.
constexpr int kUsedWidth = kWidth / 2;
constexpr int kHeight = 10000;
constexpr int kFuncColumns = 106;
constexpr int kEndRow = kHeight / 2;

// The offset as an int, to index a row of the function-line canvas, where each item takes one
// byte.
int Column(std::uint32_t type, std::uint32_t group) {
    return static_cast<int>(compile::CCompileAssist::GetFuncOffset(type, group));
}

struct Pattern {
    Pattern()
        : knit(BlankCanvas(kWidth, kHeight)),
          intarsia(BlankCanvas(kWidth, kHeight)),
          jacquard(BlankCanvas(kWidth, kHeight)),
          funcLine(BlankCanvas(kFuncColumns, kHeight)) {
        for (int y = 0; y < kHeight; ++y) {
            // Leaves rows 5004, 5008 and so on to 9996 untouched in all four canvases. Row 5000
            // also divides by four but is filled, because the test is for rows past kEndRow.
            if (y > kEndRow && y % 4 == 0) {
                continue;  // an empty row
            }
            uchar* items = funcLine.scanLine(y);
            // Rows 0 to 7 get 1, rows 8 and 9 get 0, and row 10 starts the next run. Past the end
            // mark the skipped rows break these runs up.
            items[Column(1, 3)] = y % 10 < 8 ? 1 : 0;
            items[Column(23, 1)] = 3;
            uchar* knitCells = knit.scanLine(y);
            for (int x = 0; x < kUsedWidth; ++x) {
                // Repeats every six needles: 21, 2, 1, 21, 1, 2 for x from 0 to 5.
                knitCells[x] = static_cast<uchar>(x % 3 == 0 ? 21 : 1 + x % 2);
            }
            std::memset(intarsia.scanLine(y), 3, kUsedWidth);
            // Even rows take 1 and odd rows 2, so the jacquard colour changes from each row to the
            // next above the end mark.
            std::memset(jacquard.scanLine(y), y % 2 == 0 ? 1 : 2, kUsedWidth);
            items[Column(15, 1)] = 3;
            items[Column(14, 1)] = 21;
            items[Column(14, 2)] = 5;
        }
        // Row 5000 carries the mark, the last row before the empty ones begin to appear.
        funcLine.scanLine(kEndRow)[Column(20, 1)] = 1;
    }

    velmar::PatternCanvases Canvases() const { return {knit, intarsia, jacquard, funcLine}; }
    // The rectangles span the whole canvases, blank right half and empty rows included, so the
    // commands are not told where the cells are.
    static velmar::PatternDataRects Data() {
        const platform::Rect whole{0, 0, kWidth, kHeight};
        return {.knit = whole, .intarsia = whole, .jacquard = whole};
    }

    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
};

// Built on the first call and then shared by the four command benchmarks. Each calls it before its
// rounds, which keeps the building out of them. It must stay const: a command that changed it
// would give later rounds and benchmarks another input.
const Pattern& SharedPattern() {
    static const Pattern pattern;
    return pattern;
}

void ChangeToBackground(benchmark::State& state, Start start) {
    const Pattern& pattern = SharedPattern();
    RunRounds(state, start, [&] {
        // A fresh list each round, so the size check below counts this round's bitmaps alone.
        velmar::BitmapList result;
        if (!velmar::TurnToBackground(pattern.Canvases(), Pattern::Data(), false, result) ||
            result.size() != 4) {
            state.SkipWithError("the pattern was not turned");
        }
        benchmark::DoNotOptimize(result);
    });
}

void OneByOneConversion(benchmark::State& state, Start start) {
    const Pattern& pattern = SharedPattern();
    RunRounds(state, start, [&] {
        velmar::BitmapList result;
        // A conversion counts only with the Converted outcome and three bitmaps, where the
        // background and compress commands must give four.
        if (velmar::ConvertOneByOne(pattern.Canvases(), Pattern::Data(), result).outcome !=
                velmar::ConversionOutcome::Converted ||
            result.size() != 3) {
            state.SkipWithError("the pattern was not converted");
        }
        benchmark::DoNotOptimize(result);
    });
}

void AutoCompressEmpty(benchmark::State& state, Start start) {
    const Pattern& pattern = SharedPattern();
    RunRounds(state, start, [&] {
        velmar::BitmapList result;
        // The 1249 rows left empty past the end mark give this command its work; without them the
        // round could end in the error below.
        if (!velmar::CompressEmptyRows(pattern.Canvases(), result) || result.size() != 4) {
            state.SkipWithError("no row was dropped");
        }
        benchmark::DoNotOptimize(result);
    });
}

void SeparatelyTransition(benchmark::State& state, Start start) {
    const Pattern& pattern = SharedPattern();
    RunRounds(state, start, [&] {
        // Takes the function-line canvas alone and returns one image instead of filling a list; a
        // null image marks failure.
        QImage column = velmar::SeparatelyTransitionColumn(pattern.funcLine);
        if (column.isNull()) {
            state.SkipWithError("no end mark");
        }
        benchmark::DoNotOptimize(column);
    });
}

// The cells of the canvases each command reads.
void MemcpyCanvases(benchmark::State& state, Start start) {
    // Comes to 10000 * (3 * 2000 + 106) = 61,060,000 bytes, one for each cell of the four
    // canvases.
    MemcpyCells(state, start, std::size_t{kHeight} * (3 * kWidth + kFuncColumns));
}

void MemcpyFuncLine(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kHeight} * kFuncColumns);
}

const ColdAndWarm Background{"ChangeToBackground", ChangeToBackground, MemcpyCanvases,
                             Aim::Ratio(3), Aim::Ratio(3)};
const ColdAndWarm OneByOne{"OneByOneConversion", OneByOneConversion, MemcpyCanvases, Aim::Ratio(3),
                           Aim::Ratio(3)};
const ColdAndWarm AutoEmpty{"AutoCompressEmpty", AutoCompressEmpty, MemcpyCanvases, Aim::Ratio(3),
                            Aim::Ratio(3)};
// Set against the 1,060,000 function-line bytes, as the command is given no other canvas; the
// four-canvas copy is about 58 times as large and would make the ratio meaningless.
const ColdAndWarm Transition{"SeparatelyTransition", SeparatelyTransition, MemcpyFuncLine,
                             Aim::Ratio(3), Aim::Ratio(3)};

}  // namespace patterncommandsbench
