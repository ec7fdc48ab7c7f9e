#pragma once

// The walks over every row of a pattern, or every line or page of a part,
// in bands walked side by side: millions of cells come from memory, and
// megabytes of fresh pages are faulted in, much sooner by a few threads than
// by one.

#include "platform/support/Beside.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace compile {

// Rows `0` up to `rows` in bands of consecutive rows, each walked by
// `walk(from, to)`; the walks' results in row order. A pattern of a few
// bands' cells is walked on the calling thread alone. `walk` must be safe
// to call on several threads at once: it reads what no band writes, and
// writes only its own rows' part of a result.
template <typename Walk>
auto WalkRowBands(std::uint32_t rows, std::uint64_t cellsPerRow, const Walk& walk)
    -> std::vector<std::invoke_result_t<const Walk&, std::uint32_t, std::uint32_t>> {
    // A band is worth a thread once reading it takes longer than starting one.
    constexpr std::uint64_t kLeastBandCells = std::uint64_t{2} << 20;
    constexpr std::uint64_t kMostBands = 4;
    const std::uint64_t cells = std::uint64_t{rows} * cellsPerRow;
    const auto bands =
        static_cast<std::uint32_t>(std::clamp<std::uint64_t>(cells / kLeastBandCells, 1, kMostBands));
    const auto bandEnd = [&](std::uint32_t band) {
        return static_cast<std::uint32_t>(std::uint64_t{rows} * band / bands);
    };
    return platform::doSideBySide(bands, [&](std::size_t band) {
        return walk(bandEnd(static_cast<std::uint32_t>(band)),
                    bandEnd(static_cast<std::uint32_t>(band + 1)));
    });
}

}  // namespace compile
