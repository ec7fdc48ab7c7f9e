// Module replace of a 4 x 4 module on a 2000 x 10000 knit canvas that holds
// it 1000 times, against one memcmp pass over the canvas's bytes. The rounds
// replace the module and its replacement in turn, so that each finds 1000.
#include "app/views/ModuleReplace.h"
#include "bench/support/ColdAndWarm.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

using vekbench::Start;

constexpr int kWidth = 2000;
constexpr int kHeight = 10000;
constexpr int kMatches = 1000;
constexpr std::uint8_t kKnit = 1;

using Rows = std::array<std::array<std::uint8_t, 4>, 4>;

// Both begin with the knit colour, as motifs on a knit ground often do, so
// that a first cell alone does not tell a match.
constexpr Rows kModule{{{1, 2, 3, 1}, {3, 2, 1, 3}, {1, 2, 3, 1}, {3, 2, 1, 3}}};
constexpr Rows kReplacement{{{1, 4, 5, 1}, {5, 4, 1, 5}, {1, 4, 5, 1}, {5, 4, 1, 5}}};

QImage Block(const Rows& rows) {
    QImage block(4, 4, QImage::Format_Indexed8);
    for (int y = 0; y < 4; ++y) {
        std::memcpy(block.scanLine(y), rows.at(static_cast<std::size_t>(y)).data(), 4);
    }
    return block;
}

QImage KnitCanvas(const QImage& module) {
    QImage canvas(kWidth, kHeight, QImage::Format_Indexed8);
    canvas.fill(kKnit);
    for (int n = 0; n < kMatches; ++n) {
        const int x = (n * 37) % (kWidth - module.width());
        const int y = n * (kHeight / kMatches);
        for (int row = 0; row < module.height(); ++row) {
            std::memcpy(canvas.scanLine(y + row) + x, module.constScanLine(row),
                        static_cast<std::size_t>(module.width()));
        }
    }
    return canvas;
}

void Replace(benchmark::State& state, Start start) {
    const QImage module = Block(kModule);
    const QImage replacement = Block(kReplacement);
    QImage canvas = KnitCanvas(module);
    bool forth = true;
    vekbench::RunRounds(state, start, [&] {
        const bool replaced = forth ? tarvex::ReplaceModule(canvas, module, replacement)
                                    : tarvex::ReplaceModule(canvas, replacement, module);
        if (!replaced) {
            state.SkipWithError("nothing replaced");
        }
        forth = !forth;
        benchmark::ClobberMemory();
    });
}

void Memcmp(benchmark::State& state, Start start) {
    const QImage canvas = KnitCanvas(Block(kModule));
    const QImage same = canvas.copy();
    vekbench::RunRounds(state, start, [&] {
        benchmark::DoNotOptimize(std::memcmp(canvas.constBits(), same.constBits(),
                                             static_cast<std::size_t>(canvas.sizeInBytes())));
    });
}

const vekbench::WarmOnly ModuleReplace{"ReplaceModule", Replace, Memcmp, vekbench::Aim::Ratio(10)};

}  // namespace
