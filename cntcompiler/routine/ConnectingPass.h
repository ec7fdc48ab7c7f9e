#pragma once

#include "cntcompiler/engine/TransferLineBuilders.h"

#include <cstdint>
#include <span>

// The pass that brings every loop of a sub-row's needles to the bed the
// next sub-row needs.
namespace pellok {

// What the connecting pass of one sub-row reads and keeps.
struct ConnectInputs {
    std::span<std::uint8_t> bedPlan;
    std::span<std::uint8_t> needleState;  // bit 0 front loop, bit 1 back loop
    // The last sub-row of a user micro not ended early: the plan and the
    // state start again.
    bool cleared = false;
    bool suppressed = false;  // option column 15 asks for no connecting pass
    bool moreRows = true;
    int nextMoveClear = 0;
    int oneByOne = 0;
};

// Connects `colours` to `next`; false when a machine file refused a line.
bool BuildConnectingPass(TransferLineBuilders& transfers, const ConnectInputs& inputs,
                         std::span<const std::uint8_t> next, std::span<const std::uint8_t> colours);

}  // namespace pellok
