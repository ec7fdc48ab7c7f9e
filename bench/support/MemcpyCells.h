#pragma once

// The baseline of the canvas benchmarks: `cells` bytes copied into memory
// that the set-up only allocated, as the cases write their new bitmaps, so
// that a cold round meets fresh pages as theirs do.
#include "bench/support/ColdAndWarm.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace vekbench {

inline void MemcpyCells(benchmark::State& state, Start start, std::size_t cells) {
    const std::vector<char> source(cells, 3);
    const auto target = std::make_unique_for_overwrite<char[]>(cells);
    RunRounds(state, start, [&] {
        std::memcpy(target.get(), source.data(), cells);
        benchmark::ClobberMemory();
    });
}

}  // namespace vekbench
