#pragma once

#include "compiler/records/PartBuffers.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace compile {

// What the handler of an n-colours row hands every pass step of the row.
// The arrays hold one byte a needle, needle 0 first.
struct tagColorPassRow {
    std::span<const std::uint8_t> passColors;      // needle colours, 0 for no stitch
    std::span<const std::uint8_t> intarsiaColors;  // the intarsia-canvas byte
    // The jacquard-canvas byte, or the row's weave mode 2 where that is 0
    // and the needle has an intarsia colour.
    std::span<const std::uint8_t> mode2Colors;
    // Marks the steps of the row leave for each other: 1 for a needle that
    // took its backing stitch, 15, 17, 100 and 110 for tie-ins.
    std::span<std::uint8_t> tieInMarks;
    const tagDataBufferInfo* oneByOne = nullptr;  // the 1X1 bitmap; may be empty
    // 0 on the first row of a run of rows with the same set-up, counting up.
    std::uint32_t repeatRows = 0;
    std::span<const std::uint8_t> colorOrder;  // order number of each step colour, by colour
    std::span<const std::uint8_t> stepColors;  // the colour of each step, in step order
};

// What every pass step of such a row starts from, made once for the row.
struct tagColorPassRowPlans {
    // The row's pass colours, with 254 at needles that have an intarsia
    // colour and a weave-mode-2 value but no colour.
    std::vector<std::uint8_t> colours;
    // The weave-mode-2 values whose backing the steps build.
    std::array<bool, 256> backingValues{};
    // The backing plans every step starts from, when the backing of none of
    // those values depends on the step; else each step builds its own.
    bool sharedBacking = false;
    std::vector<std::uint8_t> frontBacking;
    std::vector<std::uint8_t> backBacking;
};

// One pass step of such a row as the backing builders see it.
struct tagColorPassStep {
    const tagColorPassRow& row;
    // The row's pass colours, with 254 at needles that have an intarsia
    // colour and a weave-mode-2 value but no colour.
    std::span<const std::uint8_t> colours;
    std::span<const std::uint8_t> stepNeedleColors;  // colours that knit in this step, else 0
    std::uint32_t step = 0;
    std::uint8_t order = 0;  // the order number of the step's colour
};

}  // namespace compile
