// Shape Setting of a 2000 x 10000 shaped piece whose edges step in and out
// by two needles every other row, with extending marks on, against a memcpy
// of the knit canvas's cells.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/MemcpyCells.h"
#include "flatmachine/commands/ShapeMarks.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace shapesettingbench {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kHeight = 10000;

// The piece's left edge on row `y`: a zigzag between columns 100 and 300.
int LeftEdge(int y) {
    constexpr int kSteps = 100;
    const int step = (y / 2) % (2 * kSteps);
    return 100 + 2 * (step < kSteps ? step : 2 * kSteps - step);
}

QImage ShapedPiece() {
    QImage knit = BlankCanvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const int left = LeftEdge(y);
        const int right = kWidth - left;
        std::memset(knit.scanLine(y) + left, y % 3 == 0 ? 2 : 1,
                    static_cast<std::size_t>(right - left));
    }
    return knit;
}

void ShapeSetting(benchmark::State& state, Start start) {
    static const QImage knit = ShapedPiece();
    velmar::ShapeSettings settings;
    settings.extending = 2;
    const platform::Rect area{100, 0, kWidth - 100, kHeight};
    RunRounds(state, start, [&] {
        const QImage marked = velmar::MarkShapeEdges(knit, area, settings);
        if (marked.isNull()) {
            state.SkipWithError("nothing was marked");
        }
        benchmark::DoNotOptimize(marked);
    });
}

void MemcpyKnit(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kWidth} * kHeight);
}

const ColdAndWarm Shape{"ShapeSetting", ShapeSetting, MemcpyKnit, Aim::Ratio(3), Aim::Ratio(3)};

}  // namespace shapesettingbench
