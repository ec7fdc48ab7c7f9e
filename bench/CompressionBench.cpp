// Compressing and scrambling a 20 MB run of machine pages as one part,
// against zlib's own one-call compression of the same bytes at the same level.
#include "bench/support/Aims.h"
#include "bench/support/MachinePages.h"
#include "compiler/compression/PartCompression.h"
#include "compiler/compression/WordScramble.h"

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Times compressing and then scrambling one part, and separately a bare compress2 call. Both loops
// read the same static buffer from pages(), which is built once on first use. The part is
// overwritten by its own compression, so it is filled anew in each iteration while the clock is
// stopped.
constexpr std::size_t PartBytes = 20u << 20;

const std::vector<std::uint8_t>& pages() {
    static const std::vector<std::uint8_t> bytes = vekbench::machinePages(PartBytes);
    return bytes;
}

void countBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PartBytes));
}

void PartCompression(benchmark::State& state) {
    const std::vector<std::uint8_t>& source = pages();
    std::array<std::uint8_t, compile::KeyBlockSize> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The cast keeps the low byte: index 1 gives 32, and an index of 9 would give 264, stored
        // as 8.
        key[i] = static_cast<std::uint8_t>(i * 29 + 3);
    }
    for (auto _ : state) {
        state.PauseTiming();
        compile::tagDataBufferInfo part;
        part.Alloc(source);
        state.ResumeTiming();
        if (!compile::CompressBuffer(part, compile::MethodZlib)) {
            state.SkipWithError("compression failed");
            // SkipWithError does not end a range-based loop by itself, so the break is needed.
            break;
        }
        // Scrambling follows compression because scrambled bytes would compress poorly. The length
        // is rounded up to whole four-byte words, 10 to 12 for example, so the buffer must reach
        // up to three bytes past part.length.
        compile::ScrambleWords(key, 5, compile::HCD_VARIANT_2,
                               {part.data.get(), (part.length + 3u) & ~3u});
        benchmark::DoNotOptimize(part.data.get());
    }
    countBytes(state);
}

void PartCompressionBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t>& source = pages();
    std::vector<std::uint8_t> destination(compressBound(static_cast<uLong>(source.size())));
    for (auto _ : state) {
        // compress2 reads the capacity from length and overwrites it with the compressed size, so
        // it is reset in each iteration.
        uLongf length = static_cast<uLongf>(destination.size());
        if (compress2(destination.data(), &length, source.data(), static_cast<uLong>(source.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK) {
            state.SkipWithError("compression failed");
            break;
        }
        benchmark::DoNotOptimize(destination.data());
    }
    countBytes(state);
}

}  // namespace

BENCHMARK(PartCompression)->Name("PartCompression")->Unit(benchmark::kMillisecond);
// The scrambling and the part's frame cost little beside zlib itself.
const vekbench::StatedAim PartCompressionAim{"PartCompression", vekbench::Aim::Ratio(1.2)};
BENCHMARK(PartCompressionBaseline)->Name("PartCompression/baseline")->Unit(benchmark::kMillisecond);
