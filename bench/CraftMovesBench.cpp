// The move the late craft stages make room with: lifting 9000 rows of a
// 2000 x 10000 knit canvas by four rows, clearing what it leaves, against
// one memmove of the same block.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace craftmovesbench {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kRows = 10000;
// 9000 rows lifted by 4.
constexpr int kLifted = 9000;
constexpr int kLift = 4;
constexpr int kTop = kRows - kLifted;

QImage& KnitCanvas() {
    static QImage canvas = BlankCanvas(kWidth, kRows);
    return canvas;
}

void LiftRows(benchmark::State& state, Start start) {
    const velmar::LockedCanvas canvas = velmar::LockedCanvas::Of(KnitCanvas());
    RunRounds(state, start, [&] {
        velmar::MoveRect(canvas, {0, kTop, kWidth, kRows}, QPoint(0, kTop - kLift), true, false);
        benchmark::ClobberMemory();
    });
}

void MemmoveBlock(benchmark::State& state, Start start) {
    QImage& canvas = KnitCanvas();
    std::uint8_t* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    const auto bytes = static_cast<std::size_t>(stride * kLifted);
    RunRounds(state, start, [&] {
        std::memmove(bits + stride * (kTop - kLift), bits + stride * kTop, bytes);
        benchmark::ClobberMemory();
    });
}

const WarmOnly Lift{"MoveRect", LiftRows, MemmoveBlock, Aim::Ratio(2)};

}  // namespace craftmovesbench
