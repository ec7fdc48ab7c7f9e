// A click of the fill and of the magic wand on a 2000 x 10000 canvas of one
// colour, each against one pass that reads every cell of the canvas. Only warm
// rounds are measured: the canvas exists, as an open document's does.
#include "bench/support/ColdAndWarm.h"
#include "drawing/objects/CellFlood.h"
#include "drawing/objects/DrawMagicWand.h"

#include <QImage>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using vekbench::Start;

constexpr int Width = 2000;
constexpr int Height = 10000;
constexpr uchar Colour = 3;

QImage plainCanvas() {
    QImage canvas(Width, Height, QImage::Format_Indexed8);
    canvas.fill(Colour);
    return canvas;
}

void countCells(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t{Width} * Height);
}

// The cells of the clicked colour, counted row by row.
void ReadEveryCell(benchmark::State& state, Start start) {
    const QImage canvas = plainCanvas();
    vekbench::RunRounds(state, start, [&] {
        std::int64_t found = 0;
        for (int y = 0; y < Height; ++y) {
            const uchar* row = canvas.constScanLine(y);
            found += std::count(row, row + Width, Colour);
        }
        benchmark::DoNotOptimize(found);
    });
    countCells(state);
}

void ConnectedFill(benchmark::State& state, Start start) {
    const QImage canvas = plainCanvas();
    vekbench::RunRounds(state, start, [&] {
        sketchkit::CellFlood flood(canvas, {.limit = platform::Rect{0, 0, Width, Height}});
        flood.Fill({Width / 2, Height / 2});
        QRegion region = flood.Region();
        benchmark::DoNotOptimize(region);
    });
    countCells(state);
}

void MagicWandClick(benchmark::State& state, Start start) {
    const QImage canvas = plainCanvas();
    vekbench::RunRounds(state, start, [&] {
        sketchkit::CDrawMagicWand wand({0, 0, Width, Height}, {Width / 2, Height / 2}, canvas);
        benchmark::DoNotOptimize(wand.GetRegion());
    });
    countCells(state);
}

using vekbench::Aim;

const vekbench::WarmOnly Fill{"ConnectedFill", ConnectedFill, ReadEveryCell, Aim::Ratio(20)};
const vekbench::WarmOnly Wand{"MagicWandClick", MagicWandClick, ReadEveryCell, Aim::Ratio(20)};

}  // namespace
