// Compressing and scrambling a 20 MB run of machine pages as one part,
// against zlib's own one-call compression of the same bytes at the same level.
#include "compiler/compression/PartCompression.h"
#include "compiler/compression/WordScramble.h"

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t PageSize = 580;
constexpr std::size_t PageHead = 20;
constexpr std::size_t PartBytes = 20u << 20;

// Pages as a compile leaves them: a short head with the page number and
// carriage settings, then needle codes in runs, the pattern repeating with
// small changes from page to page.
std::vector<std::uint8_t> machinePages() {
    std::mt19937 generator(20240501);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(PartBytes);
    std::vector<std::uint8_t> row(PageSize - PageHead);
    for (std::uint32_t page = 0; bytes.size() < PartBytes; ++page) {
        if (page % 8 == 0) {
            for (std::size_t at = 0; at < row.size();) {
                const auto code = static_cast<std::uint8_t>(generator() % 6);
                const std::size_t run = 1 + generator() % 24;
                for (std::size_t i = 0; i < run && at < row.size(); ++i) {
                    row[at++] = code;
                }
            }
        }
        row[generator() % row.size()] = static_cast<std::uint8_t>(generator() % 6);
        std::array<std::uint8_t, PageHead> head{};
        head[0] = static_cast<std::uint8_t>(page);
        head[1] = static_cast<std::uint8_t>(page >> 8);
        head[4] = static_cast<std::uint8_t>(page % 2 + 1);
        head[6] = static_cast<std::uint8_t>(generator() % 16);
        bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    bytes.resize(PartBytes);
    return bytes;
}

const std::vector<std::uint8_t>& pages() {
    static const std::vector<std::uint8_t> bytes = machinePages();
    return bytes;
}

void countBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PartBytes));
}

void PartCompression(benchmark::State& state) {
    const std::vector<std::uint8_t>& source = pages();
    std::array<std::uint8_t, compile::KeyBlockSize> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i * 29 + 3);
    }
    for (auto _ : state) {
        state.PauseTiming();
        compile::tagDataBufferInfo part;
        part.Alloc(static_cast<std::uint32_t>(source.size()), source.data());
        state.ResumeTiming();
        if (!compile::CompressBuffer(part, compile::MethodZlib)) {
            state.SkipWithError("compression failed");
            break;
        }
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
BENCHMARK(PartCompressionBaseline)->Name("PartCompression/baseline")->Unit(benchmark::kMillisecond);
