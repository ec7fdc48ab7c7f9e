#pragma once

#include <cstdint>

namespace compile {

// The distance between two needle bounds, whichever is the larger.
constexpr std::uint16_t GetRangeLength(std::uint16_t a, std::uint16_t b) {
    return a > b ? static_cast<std::uint16_t>(a - b) : static_cast<std::uint16_t>(b - a);
}

}  // namespace compile
