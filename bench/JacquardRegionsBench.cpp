// The region search of one 2000 x 10000 figure and Correct Jacquard View
// over it, against a memcpy of the jacquard canvas's cells; and Split of a
// 2000 x 2000 band of 40 pieces, against a memcpy of the band's cells of
// the four canvases.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/MemcpyCells.h"
#include "flatmachine/commands/JacquardRepair.h"
#include "flatmachine/commands/PartSeparation.h"
#include "flatmachine/commands/RegionSearch.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace jacquardregionsbench {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kHeight = 10000;

// One figure: runs of 30 cells with gaps of 10 between them, every 20th row
// whole so that every gap lies inside the figure.
QImage JacquardFigure() {
    QImage jacquard = BlankCanvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uchar* cells = jacquard.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            cells[x] = y % 20 == 0 || x % 40 < 30 ? static_cast<uchar>(1 + (x / 40) % 3) : 0;
        }
    }
    return jacquard;
}

const QImage& SharedFigure() {
    static const QImage figure = JacquardFigure();
    return figure;
}

void RegionSearch(benchmark::State& state, Start start) {
    const QImage& figure = SharedFigure();
    RunRounds(state, start, [&] {
        velmar::RegionList regions({0, 0, kWidth, kHeight});
        regions.GetFloodFill(figure, {0, 0, kWidth, kHeight});
        if (regions.Count() != 1) {
            state.SkipWithError("not one region");
        }
        benchmark::DoNotOptimize(regions);
    });
}

void CorrectJacquard(benchmark::State& state, Start start) {
    const QImage& figure = SharedFigure();
    RunRounds(state, start, [&] {
        const QImage corrected = velmar::CloseFigureGaps(figure, {0, 0, kWidth, kHeight});
        if (corrected.isNull() || corrected.pixelIndex(35, 1) == 0) {
            state.SkipWithError("the gaps were not closed");
        }
        benchmark::DoNotOptimize(corrected);
    });
}

void MemcpyJacquard(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kWidth} * kHeight);
}

constexpr int kBand = 2000;
constexpr int kPieces = 40;
constexpr int kPieceWidth = kBand / kPieces;
constexpr int kRowsAbove = 100;
constexpr int kFuncColumns = 106;

// A band of separation colour 5 at the bottom of its canvas, holding 40
// pieces of 48 x 50 cells that step down from left to right.
struct Band {
    Band()
        : knit(BlankCanvas(kBand, kRowsAbove + kBand)),
          intarsia(BlankCanvas(kBand, kRowsAbove + kBand)),
          jacquard(BlankCanvas(kBand, kRowsAbove + kBand)),
          funcLine(BlankCanvas(kFuncColumns, kRowsAbove + kBand)) {
        for (int y = kRowsAbove; y < knit.height(); ++y) {
            uchar* cells = knit.scanLine(y);
            const int piece = (y - kRowsAbove) / kPieceWidth;
            for (int x = 0; x < kBand; ++x) {
                cells[x] = x / kPieceWidth == piece && x % kPieceWidth < kPieceWidth - 2 ? 1 : 5;
            }
            std::memset(intarsia.scanLine(y), 3, kBand);
            std::memset(jacquard.scanLine(y), 2, kBand);
            std::memset(funcLine.scanLine(y), 1, kFuncColumns);
        }
    }

    velmar::PatternCanvases Canvases() const { return {knit, intarsia, jacquard, funcLine}; }

    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
};

void PartSplit(benchmark::State& state, Start start) {
    static const Band band;
    const std::uint8_t separation[] = {5};
    const platform::Rect selection{0, kRowsAbove, kBand, kRowsAbove + kBand};
    RunRounds(state, start, [&] {
        velmar::BitmapList result;
        if (velmar::DoPartSplit(band.Canvases(), selection, separation, result).outcome !=
                velmar::PartOutcome::Separated ||
            result.size() != 4) {
            state.SkipWithError("the band was not split");
        }
        benchmark::DoNotOptimize(result);
    });
}

void MemcpyBand(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kBand} * (3 * kBand + kFuncColumns));
}

const ColdAndWarm Search{"RegionSearch", RegionSearch, MemcpyJacquard, Aim::Ratio(10),
                         Aim::Ratio(10)};
const ColdAndWarm Correct{"CorrectJacquardView", CorrectJacquard, MemcpyJacquard, Aim::Ratio(10),
                          Aim::Ratio(10)};
const ColdAndWarm Split{"PartSplit", PartSplit, MemcpyBand, Aim::Ratio(10), Aim::Ratio(10)};

}  // namespace jacquardregionsbench
