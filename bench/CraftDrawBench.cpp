// The craft drawing primitives that a generated pattern calls most: a ribbing
// pattern over a whole 2000 x 10000 knit canvas against a memset of the same
// cells, and the section writer over 10000 function-line rows against six
// plain column writes.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/FuncLineWriter.h"
#include "machinebase/MachineRecords.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace craftdrawbench {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kRows = 10000;
constexpr int kFuncColumns = 106;

QImage& KnitCanvas() {
    static QImage canvas = BlankCanvas(kWidth, kRows);
    return canvas;
}

void FillPattern(benchmark::State& state, Start start) {
    constexpr std::array<std::uint8_t, 5> kCycle{8, 8, 10, 9, 9};
    const velmar::LockedCanvas canvas = velmar::LockedCanvas::Of(KnitCanvas());
    RunRounds(state, start, [&] {
        velmar::FillRectPattern(canvas, {0, 0, kWidth, kRows}, kCycle, true);
        benchmark::ClobberMemory();
    });
}

void MemsetCanvas(benchmark::State& state, Start start) {
    QImage& canvas = KnitCanvas();
    std::uint8_t* bits = canvas.bits();
    const auto bytes = static_cast<std::size_t>(canvas.sizeInBytes());
    RunRounds(state, start, [&] {
        std::memset(bits, 9, bytes);
        benchmark::ClobberMemory();
    });
}

const WarmOnly Pattern{"FillRectPattern", FillPattern, MemsetCanvas, Aim::Ratio(2)};

// A function line with (9, 1) but none of (10, 1) to (12, 1), on which a
// section write with a, c, d, e and f set fills six columns.
constexpr std::array<std::array<std::uint8_t, 2>, 6> kItems{
    {{7, 1}, {9, 1}, {15, 1}, {13, 1}, {19, 1}, {22, 1}}};

struct FuncLine {
    FuncLine() : canvas(BlankCanvas(kFuncColumns, kRows)) {
        record.nFuncCount = static_cast<int>(kItems.size());
        for (std::size_t k = 0; k < kItems.size(); ++k) {
            stitchbed::FuncLineItem& item = record.funcItems[k];
            item.byTypeId = kItems[k][0];
            item.byTypeIndex = kItems[k][1];
            const int column = 10 * static_cast<int>(k) + 1;
            item.rcColumn = {column, 0, column + 1, kRows};
        }
    }

    stitchbed::CanvasInfoTag record;
    QImage canvas;
};

FuncLine& SharedFuncLine() {
    static FuncLine funcLine;
    return funcLine;
}

void WriteSections(benchmark::State& state, Start start) {
    FuncLine& funcLine = SharedFuncLine();
    const velmar::FuncLineWriter writer(funcLine.record, velmar::LockedCanvas::Of(funcLine.canvas),
                                        true);
    RunRounds(state, start, [&] {
        writer.SetFuncLineSections(0, kRows, {.a = 3, .c = 1, .d = 4, .e = 5, .f = 6});
        benchmark::ClobberMemory();
    });
}

void WriteSixColumns(benchmark::State& state, Start start) {
    FuncLine& funcLine = SharedFuncLine();
    std::uint8_t* bits = funcLine.canvas.bits();
    const qsizetype stride = funcLine.canvas.bytesPerLine();
    RunRounds(state, start, [&] {
        for (const stitchbed::FuncLineItem& item : funcLine.record.funcItemsInUse()) {
            for (int line = 0; line < kRows; ++line) {
                bits[stride * line + item.rcColumn.left] = 2;
            }
        }
        benchmark::ClobberMemory();
    });
}

const WarmOnly Sections{"SetFuncLineSections", WriteSections, WriteSixColumns, Aim::Ratio(2),
                        benchmark::kMicrosecond};

}  // namespace craftdrawbench
