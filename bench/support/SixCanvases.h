#pragma once

// The workload of the machine-type benchmarks: six canvases of 2000 x 10000
// cells, and the baseline they are measured against, a plain memcpy of as
// many bytes.
#include "bench/support/ColdAndWarm.h"
#include "machinebase/MachineRecords.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vekbench {

constexpr int kCanvasWidth = 2000;
constexpr int kCanvasHeight = 10000;
constexpr int kCanvasCount = 6;

// Canvas `index` of the six, its first `dataRows` rows striped with the cell
// values `lowest` to `lowest` + 4 and the others blank.
inline std::unique_ptr<stitchbed::CanvasInfoTag> stripedCanvas(const QString& viewType, int index,
                                                               int dataRows, int lowest) {
    auto canvas = std::make_unique<stitchbed::CanvasInfoTag>();
    canvas->strViewType = viewType;
    canvas->szCanvas = {kCanvasWidth, kCanvasHeight};
    canvas->rcData = {0, 0, kCanvasWidth, kCanvasHeight};
    canvas->pBitmap =
        std::make_unique<QImage>(kCanvasWidth, kCanvasHeight, QImage::Format_Indexed8);
    canvas->pBitmap->setColorTable(QList<QRgb>(256, 0xFF808080));
    canvas->pBitmap->fill(0);
    for (int y = 0; y < dataRows; ++y) {
        uchar* row = canvas->pBitmap->scanLine(y);
        for (int x = 0; x < kCanvasWidth; ++x) {
            row[x] = static_cast<uchar>(lowest + (x / 8 + y + index) % 5);
        }
    }
    return canvas;
}

inline void countCanvasCells(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t{kCanvasWidth} * kCanvasHeight *
                            kCanvasCount);
}

// The cells copied from canvases that exist into memory that the set-up only
// allocated, as the cases write theirs: a cold round meets fresh pages.
inline void MemcpyCanvasCells(benchmark::State& state, Start start) {
    const std::size_t cells = std::size_t{kCanvasWidth} * kCanvasHeight * kCanvasCount;
    const std::vector<char> source(cells, 3);
    const auto target = std::make_unique_for_overwrite<char[]>(cells);
    RunRounds(state, start, [&] {
        std::memcpy(target.get(), source.data(), cells);
        benchmark::ClobberMemory();
    });
    countCanvasCells(state);
}

}  // namespace vekbench
