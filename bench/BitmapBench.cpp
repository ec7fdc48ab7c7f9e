// Copying, moving and flood-filling a full canvas, each against a plain memcpy
// of the canvas's bytes; the protected copy also against the plain copy. They
// work on canvases that exist, as in the editor, so only warm rounds are
// measured: a first round into untouched memory would measure its page
// faults, as large in the baseline, and hide the gaps between the cells' own
// work.
#include "bench/support/ColdAndWarm.h"
#include "utility/bitmap/BitmapCopy.h"
#include "utility/bitmap/FloodFill.h"

#include <QImage>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using vekbench::Start;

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

// A canvas that exists: its memory touched, as an open document's is.
QImage blankCanvas() {
    QImage canvas(Width, Height, QImage::Format_Indexed8);
    canvas.fill(0);
    return canvas;
}

void Memcpy(benchmark::State& state, Start start) {
    const QImage source = stripedCanvas();
    QImage target = blankCanvas();
    vekbench::RunRounds(state, start, [&] {
        std::memcpy(target.bits(), source.constBits(),
                    static_cast<std::size_t>(source.sizeInBytes()));
        benchmark::ClobberMemory();
    });
    countCells(state);
}

void Copy(benchmark::State& state, Start start, bool protect) {
    const QImage source = stripedCanvas();
    QImage target = blankCanvas();
    vekbench::RunRounds(state, start, [&] {
        handykit::CopyBitmap(source, target, Whole, {0, 0}, protect);
        benchmark::ClobberMemory();
    });
    countCells(state);
}

void CopyPlainCells(benchmark::State& state, Start start) {
    Copy(state, start, false);
}

void CopyProtectedCells(benchmark::State& state, Start start) {
    Copy(state, start, true);
}

// Shifts all but one column right and back again, so that every round moves
// the same cells.
void Move(benchmark::State& state, Start start) {
    QImage canvas = stripedCanvas();
    const platform::Rect leftPart{0, 0, Width - 1, Height};
    const platform::Rect rightPart{1, 0, Width, Height};
    bool right = true;
    vekbench::RunRounds(state, start, [&] {
        handykit::MoveBitmap(canvas, right ? leftPart : rightPart, {right ? 1 : 0, 0}, false);
        right = !right;
        benchmark::ClobberMemory();
    });
    countCells(state);
}

void FloodFill(benchmark::State& state, Start start) {
    const QImage canvas = stripedCanvas();
    vekbench::RunRounds(state, start, [&] {
        QRegion region;
        handykit::GetFloodFill(canvas, {0, 0}, region);
        benchmark::DoNotOptimize(region);
    });
    countCells(state);
}

using vekbench::Aim;

const vekbench::WarmOnly CopyPlain{"CopyBitmap", CopyPlainCells, Memcpy, Aim::Ratio(1.5)};
const vekbench::WarmOnly CopyProtected{"CopyBitmapProtected", CopyProtectedCells, Memcpy,
                                       Aim::Ratio(2)};
// What keeping the reserved indices costs over the plain copy.
const vekbench::WarmOnly ProtectedOverPlain{"CopyBitmapProtected/plain", CopyProtectedCells,
                                            CopyPlainCells, Aim::Ratio(2)};
const vekbench::WarmOnly MoveCells{"MoveBitmap", Move, Memcpy, Aim::Ratio(2)};
const vekbench::WarmOnly Fill{"GetFloodFill", FloodFill, Memcpy, Aim::Ratio(10)};

}  // namespace
