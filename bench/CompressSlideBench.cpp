// Compress,Separate removing every other row of a 2000 x 10000 pattern whose
// knit, intarsia and jacquard canvases are full, its Revert, and Slide and
// Draw packing a 2000 x 10000 selection upwards and leftwards (the saved copy
// taken as the dialog takes it), against a memcpy of the four canvases.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/FourCanvases.h"
#include "bench/support/MemcpyCells.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/CompressRows.h"
#include "flatmachine/commands/SlidePack.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace compressslidebench {

using namespace vekbench;

// Times removing rows, putting them back and packing cells over one synthetic pattern. MakePattern
// fills the four canvases, SharedPattern keeps a single copy that the benchmarks read, and
// Compressed applies a removal to its own copy so that Revert has something to undo. Each round
// collects its output in fresh objects and checks it, so a run that did no work is reported as
// skipped instead of fast.
constexpr int kWidth = 2000;
constexpr int kHeight = 10000;

// The pattern writes its marks and the compress condition looks for them through this one
// function, so the two agree on the column.
int MarkColumn() {
    return static_cast<int>(
        compile::CCompileAssist::GetFuncOffset(compile::funcline::kNarrowingMark));
}

// Every fifth knit cell empty, the other canvases full, every other row
// marked.
FourCanvases MakePattern() {
    FourCanvases pattern(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uchar* knitCells = pattern.knit.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            // Zero falls where x + y is a multiple of 5: columns 0, 5, 10 in row 0 and 4, 9, 14 in
            // row 1. Each row thus has 400 empty cells and each column 2000, so packing has gaps
            // to close in both directions.
            knitCells[x] = static_cast<uchar>((x + y) % 5);
        }
        std::memset(pattern.intarsia.scanLine(y), 3, kWidth);
        std::memset(pattern.jacquard.scanLine(y), y % 2 == 0 ? 1 : 2, kWidth);
        uchar* items = pattern.funcLine.scanLine(y);
        // Rows 0, 2, up to 9998 are marked, 5000 in all, which is the count Compress checks for.
        items[MarkColumn()] = y % 2 == 0 ? 1 : 0;
        items[compile::CCompileAssist::GetFuncOffset(compile::funcline::kCarrier)] = 3;
    }
    return pattern;
}

const FourCanvases& SharedPattern() {
    static const FourCanvases pattern = MakePattern();
    return pattern;
}

velmar::CompressLines EveryOtherRow() {
    velmar::CompressLines lines;
    // The mark column holds 0 or 1, so the value 1 picks out the even rows.
    lines[0] = {.column = MarkColumn(), .except = false, .values = {1, -1, -1, -1, -1}};
    return lines;
}

// The pattern after the compress, with the removed rows.
struct Compressed {
    // Starts from a copy, since the loop below writes into the canvases. QImage shares its data
    // until a non-const scanLine call detaches it, so the shared pattern keeps its cells.
    Compressed() : pattern(SharedPattern()) {
        velmar::BitmapList result;
        group = velmar::RemoveRows(pattern.Canvases(), EveryOtherRow(), 0, kHeight, result);
        for (const stitchbed::BitmapInfoTag& record : result) {
            // A record of a view type other than the three named here goes to the function line
            // canvas.
            QImage& canvas = record.strViewType == u"VIEW_TYPE_KNIT"_qs       ? pattern.knit
                             : record.strViewType == u"VIEW_TYPE_INTARSIA"_qs ? pattern.intarsia
                             : record.strViewType == u"VIEW_TYPE_JACQUARD"_qs ? pattern.jacquard
                                                                              : pattern.funcLine;
            const QImage& cells = *record.pBitmap;
            for (int y = 0; y < cells.height(); ++y) {
                // Copied row by row because two images may differ in bytes per line. The record's
                // top shifts the target row, while columns start at 0.
                std::memcpy(canvas.scanLine(record.rcPlace.top + y), cells.constScanLine(y),
                            static_cast<std::size_t>(cells.width()));
            }
        }
    }

    FourCanvases pattern;
    std::optional<velmar::tagCompressData> group;
};

void Compress(benchmark::State& state, Start start) {
    const FourCanvases& pattern = SharedPattern();
    RunRounds(state, start, [&] {
        // The changed canvases come back in this list and the pattern stays as it was, so each
        // round removes the same 5000 rows.
        velmar::BitmapList result;
        const std::optional<velmar::tagCompressData> group =
            velmar::RemoveRows(pattern.Canvases(), EveryOtherRow(), 0, kHeight, result);
        if (!group || group->rows.size() != kHeight / 2 || result.size() != 4) {
            state.SkipWithError("every other row was not removed");
        }
        benchmark::DoNotOptimize(result);
    });
}

void Revert(benchmark::State& state, Start start) {
    // Built on the first call and outside the rounds, so the removal it performs is not timed.
    static const Compressed compressed;
    RunRounds(state, start, [&] {
        velmar::BitmapList result;
        // The group is tested first because the next operand dereferences it.
        if (!compressed.group ||
            !velmar::ReinsertRows(compressed.pattern.Canvases(), *compressed.group, result) ||
            result.size() != 4) {
            state.SkipWithError("the rows were not put back");
        }
        benchmark::DoNotOptimize(result);
    });
}

void Slide(benchmark::State& state, Start start, velmar::SlideDirection direction) {
    const QImage& knit = SharedPattern().knit;
    const velmar::SlideColourTest test({0}, false);
    RunRounds(state, start, [&] {
        // The copy is part of the timed round.
        const QImage saved = knit.copy(0, 0, kWidth, kHeight);
        // SlidePacked learns the direction from this object alone, and a new one per round keeps
        // counts from carrying over.
        velmar::SlideCounts counts(direction);
        const QImage packed = velmar::SlidePacked(saved, knit.colorTable(), test, counts);
        if (packed.isNull()) {
            state.SkipWithError("nothing was packed");
        }
        benchmark::DoNotOptimize(packed);
    });
}

void SlideUp(benchmark::State& state, Start start) {
    Slide(state, start, velmar::SlideDirection::Up);
}

void SlideLeft(benchmark::State& state, Start start) {
    Slide(state, start, velmar::SlideDirection::Left);
}

void MemcpyCanvases(benchmark::State& state, Start start) {
    // The three wide canvases make 10000 * 3 * 2000 = 60000000 bytes, and the function line
    // columns come on top.
    MemcpyCells(state, start, std::size_t{kHeight} * (3 * kWidth + FourCanvases::kFuncColumns));
}

const ColdAndWarm CompressRows{"CompressSeparate", Compress, MemcpyCanvases, Aim::Ratio(3),
                               Aim::Ratio(3)};
const ColdAndWarm RevertRows{"CompressRevert", Revert, MemcpyCanvases, Aim::Ratio(3),
                             Aim::Ratio(3)};
// Sliding handles the knit canvas alone, 20000000 cells, yet its baseline copies all four
// canvases. A ratio of 3 therefore allows more than nine times the cost of copying the knit cells.
const ColdAndWarm SlidePackUp{"SlideUp", SlideUp, MemcpyCanvases, Aim::Ratio(3), Aim::Ratio(3)};
const ColdAndWarm SlidePackLeft{"SlideLeft", SlideLeft, MemcpyCanvases, Aim::Ratio(3),
                                Aim::Ratio(3)};

}  // namespace compressslidebench
