// Copying, moving and flood-filling a full canvas, each against a plain memcpy
// of the canvas's bytes.
#include "utility/bitmap/BitmapCopy.h"
#include "utility/bitmap/FloodFill.h"

#include <QImage>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int Width = 2000;
constexpr int Height = 10000;
const platform::Rect Whole{0, 0, Width, Height};

// A canvas of stripes of several indices, one blank column so that the flood
// fill has a border to find.
QImage stripedCanvas() {
    QImage canvas(Width, Height, QImage::Format_Indexed8);
    for (int y = 0; y < Height; ++y) {
        uchar* row = canvas.scanLine(y);
        for (int x = 0; x < Width; ++x) {
            row[x] = static_cast<uchar>(1 + (x / 16 + y) % 8);
        }
        row[Width - 1] = 0;
    }
    return canvas;
}

void countCells(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t{Width} * Height);
}

void Memcpy(benchmark::State& state) {
    const QImage source = stripedCanvas();
    QImage target(Width, Height, QImage::Format_Indexed8);
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(),
                    static_cast<std::size_t>(source.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    countCells(state);
}

void Copy(benchmark::State& state) {
    const QImage source = stripedCanvas();
    QImage target(Width, Height, QImage::Format_Indexed8);
    const bool protect = state.range(0) != 0;
    for (auto _ : state) {
        CopyBitmap(source, target, Whole, {0, 0}, protect);
        benchmark::ClobberMemory();
    }
    countCells(state);
}

// Shifts all but one column right and back again, so that every round moves
// the same cells.
void Move(benchmark::State& state) {
    QImage canvas = stripedCanvas();
    const platform::Rect leftPart{0, 0, Width - 1, Height};
    const platform::Rect rightPart{1, 0, Width, Height};
    bool right = true;
    for (auto _ : state) {
        MoveBitmap(canvas, right ? leftPart : rightPart, {right ? 1 : 0, 0}, false);
        right = !right;
        benchmark::ClobberMemory();
    }
    countCells(state);
}

void FloodFill(benchmark::State& state) {
    const QImage canvas = stripedCanvas();
    for (auto _ : state) {
        QRegion region;
        GetFloodFill(canvas, {0, 0}, region);
        benchmark::DoNotOptimize(region);
    }
    countCells(state);
}

BENCHMARK(Copy)->Name("CopyBitmap")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Name("CopyBitmap/0/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Name("CopyBitmapProtected")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Name("CopyBitmapProtected/1/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Move)->Name("MoveBitmap")->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Name("MoveBitmap/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(FloodFill)->Name("GetFloodFill")->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Name("GetFloodFill/baseline")->Unit(benchmark::kMillisecond);

}  // namespace
