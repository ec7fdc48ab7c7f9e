#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <span>

namespace compile {

// The 32-bit wrap-around sum of the little-endian 16-bit words of `bytes`,
// plus an odd last byte. Sums of even-length pieces add up to the sum of the
// whole.
VEK_EXPORT std::uint32_t WordSum(std::span<const std::uint8_t> bytes);

}  // namespace compile
