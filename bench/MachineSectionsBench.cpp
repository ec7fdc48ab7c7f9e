// Writing and reading the machine sections of a document with six canvases of
// 2000 x 10000 cells, against a plain memcpy of the same cells.
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 10000;
constexpr int kCanvases = 6;
constexpr std::uint32_t kVersion = 536;
const QString kMainView = QStringLiteral("VIEW_TYPE_KNIT");

// Six canvases; `filled` gives them striped bitmaps to store.
class SixCanvasMachine : public stitchbed::CStitchbedType {
public:
    explicit SixCanvasMachine(bool filled) : m_filled(filled) { InitCanvasList(); }

protected:
    void InitCanvasList() override {
        m_canvases.clear();
        for (int index = 0; index < kCanvases; ++index) {
            auto canvas = std::make_unique<stitchbed::CanvasInfoTag>();
            canvas->strViewType = QStringLiteral("VIEW_TYPE_%1")
                                      .arg(index == 0 ? u"KNIT"_qs : QString::number(index));
            if (m_filled) {
                canvas->szCanvas = {kWidth, kHeight};
                canvas->rcData = {0, 0, kWidth, kHeight};
                canvas->pBitmap =
                    std::make_unique<QImage>(kWidth, kHeight, QImage::Format_Indexed8);
                canvas->pBitmap->setColorTable(QList<QRgb>(256, 0xFF808080));
                for (int y = 0; y < kHeight; ++y) {
                    uchar* row = canvas->pBitmap->scanLine(y);
                    for (int x = 0; x < kWidth; ++x) {
                        row[x] = static_cast<uchar>((x / 8 + y + index) % 5);
                    }
                }
            }
            m_canvases.push_back(std::move(canvas));
        }
    }

private:
    bool m_filled;
};

void countCells(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * kCanvases);
}

void Memcpy(benchmark::State& state) {
    std::vector<char> source(std::size_t{kWidth} * kHeight * kCanvases, 3);
    std::vector<char> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    countCells(state);
}

void WriteAndRead(benchmark::State& state) {
    SixCanvasMachine saved(true);
    for (auto _ : state) {
        platform::ArchiveWriter writer;
        saved.Serialize(writer, kVersion, kMainView, nullptr);
        SixCanvasMachine read(false);
        platform::ArchiveReader reader(writer.data());
        read.Serialize(reader, kVersion, kMainView, nullptr);
        benchmark::DoNotOptimize(read.GetCanvasList());
    }
    countCells(state);
}

BENCHMARK(Memcpy)->Name("MachineSections/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAndRead)->Name("MachineSections")->Unit(benchmark::kMillisecond);

}  // namespace
