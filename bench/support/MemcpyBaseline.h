#pragma once

#include "bench/support/ColdAndWarm.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vekbench {

// `cells` bytes copied into memory that the set-up only allocated: the
// baseline of a case that writes new bitmaps of that many cells.
inline void MemcpyCells(benchmark::State& state, Start start, std::size_t cells) {
    const std::vector<char> source(cells, 1);
    const auto target = std::make_unique_for_overwrite<char[]>(cells);
    RunRounds(state, start, [&] {
        std::memcpy(target.get(), source.data(), cells);
        benchmark::ClobberMemory();
    });
}

}  // namespace vekbench
