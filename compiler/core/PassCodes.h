#pragma once

#include <cstdint>

// The direction and bed values of a pass, as the pass generators and the
// passes of a page number them.

namespace compile {

inline constexpr std::uint32_t DirectionDown = 1;  // toward lower needle numbers
inline constexpr std::uint32_t DirectionUp = 2;

inline constexpr std::uint8_t FrontBed = 1;
inline constexpr std::uint8_t BackBed = 2;

}  // namespace compile
