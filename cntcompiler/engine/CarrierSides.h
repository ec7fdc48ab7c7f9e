#pragma once

#include "cntcompiler/engine/CompileState.h"

#include <array>
#include <cstdint>

namespace pellok {

using CarrierSideTable = std::array<std::uint8_t, CarrierCount>;

// Whether carriers a and b (numbers 1 to 16) stand on different sides. A
// carrier without a side, or a number outside 1..16, differs from every carrier.
bool CarriersDiffer(const CarrierSideTable& sides, int a, int b);

// Bit i set: carrier i + 1 stands on the left.
std::uint16_t LeftMask(const CarrierSideTable& sides);

}  // namespace pellok
