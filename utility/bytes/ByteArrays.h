#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <span>

namespace handykit {

// Byte and array helpers of the machine-file readers and writers.

VEK_EXPORT void SwapChar(std::uint8_t& a, std::uint8_t& b);
VEK_EXPORT void SwapINT(std::int32_t& a, std::int32_t& b);
VEK_EXPORT void SwapU32(std::uint32_t& a, std::uint32_t& b);
VEK_EXPORT void SwapU16(std::uint16_t& a, std::uint16_t& b);

// Reverses the bytes in place.
VEK_EXPORT void SwapArray(std::span<std::uint8_t> data);

// Copies `source` to the start of `target` and sorts the copy ascending.
// Nothing happens when the target is shorter than the source.
VEK_EXPORT void SortArray(std::span<const std::uint8_t> source, std::span<std::uint8_t> target);

// The index of the first byte equal to `value`; 0 when there is none, the same
// answer as a match at index 0.
VEK_EXPORT int IndexArray(std::span<const char> data, char value);

// (a XOR b) AND 0xFF.
VEK_EXPORT int XorByte(std::uint32_t a, std::uint32_t b);

}  // namespace handykit
