#pragma once

#include <cstdint>

// Values that the KnitCAD design and its parts share.

namespace compile {

// The stitch codes of a KnitCAD pattern run from 1 to this one.
inline constexpr std::uint8_t LastStitchCode = 7;

// KnitCAD stores its sizes rounded up to even numbers.
constexpr std::uint32_t roundUpEven(std::uint32_t n) {
    return n + (n & 1);
}

}  // namespace compile
