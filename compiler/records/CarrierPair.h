#pragma once

#include <cstdint>

namespace compile {

// Where one yarn carrier travels on a page: start and end needle (0xFFFF
// while the carrier was never used), direction (2 rightwards on odd pages,
// 1 leftwards on even pages) and the knitting system that carries it
// (0 = none).
struct tagCarrierPair {
    static constexpr std::uint16_t NoNeedle = 0xFFFF;

    std::uint16_t startNeedle = NoNeedle;
    std::uint16_t endNeedle = NoNeedle;
    std::uint16_t direction = 0;
    std::uint16_t system = 0;

    friend bool operator==(const tagCarrierPair&, const tagCarrierPair&) = default;
};
static_assert(sizeof(tagCarrierPair) == 8);

}  // namespace compile
