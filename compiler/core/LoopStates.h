#pragma once

// What the row-action tracker's two halves share: the loop states of the
// needle tables, the select bit of a needle code and the bed of a summary.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/records/NeedleLoopTable.h"

#include <cstdint>

namespace compile::loops {

// Needle states of the loop tables. The tracking leaves a needle empty (0)
// or in one of these, each of which holds a loop.
inline constexpr std::uint8_t LoopKnitted = 1;
inline constexpr std::uint8_t LoopReceived = 3;
inline constexpr std::uint8_t LoopCammed = 4;

constexpr std::uint16_t CodeBit(std::uint8_t code) {
    return static_cast<std::uint16_t>(1U << code);
}

constexpr bool HoldsLoopState(std::uint8_t state) {
    return state != 0;
}

inline bool HoldsLoop(const tagNeedleLoopTable& table, std::int32_t needle) {
    return HoldsLoopState(table.State(static_cast<std::size_t>(needle)));
}

// The codes whose needles a bed's select words take, a bit each.
constexpr std::uint16_t SelectedCodes(const tagBedSummary& bed) {
    return static_cast<std::uint16_t>(bed.select1 | bed.select0);
}

inline const tagBedSummary& Bed(const tagSystemSummary& summary, bool front) {
    return front ? summary.front : summary.back;
}

}  // namespace compile::loops
