// The level conversion of the bitmap file dialog, which runs again on every
// slider move, against one pass that reads every pixel of the same picture.
#include "app/pictures/LevelConversion.h"
#include "bench/support/ColdAndWarm.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using vekbench::Start;

constexpr int Width = 4000;
constexpr int Height = 3000;

// A 24-bit photo of gradients, so that every level is met.
QImage photo() {
    QImage picture(Width, Height, QImage::Format_BGR888);
    for (int y = 0; y < Height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < Width; ++x) {
            row[3 * x] = static_cast<uchar>(x);
            row[3 * x + 1] = static_cast<uchar>(y);
            row[3 * x + 2] = static_cast<uchar>(x + y);
        }
    }
    return picture;
}

void countPixels(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t{Width} * Height);
}

// Reads every pixel's three bytes once.
void ReadPixels(benchmark::State& state, Start start) {
    const QImage picture = photo();
    vekbench::RunRounds(state, start, [&] {
        std::uint64_t sum = 0;
        for (int y = 0; y < Height; ++y) {
            const uchar* row = picture.constScanLine(y);
            for (int x = 0; x < 3 * Width; ++x) {
                sum += row[x];
            }
        }
        benchmark::DoNotOptimize(sum);
    });
    countPixels(state);
}

void SevenLevels(benchmark::State& state, Start start) {
    const QImage picture = photo();
    const handykit::RawPicture raw = *handykit::RawPictureOf(picture);
    const tarvex::LevelThresholds thresholds = tarvex::ThresholdsOf(6, 116);
    vekbench::RunRounds(state, start, [&] {
        QImage levels = tarvex::ConvertToLevels(raw, thresholds, picture.size());
        benchmark::DoNotOptimize(levels);
    });
    countPixels(state);
}

using vekbench::Aim;

const vekbench::WarmOnly Levels{"ConvertToLevels", SevenLevels, ReadPixels, Aim::Ratio(3)};

}  // namespace
