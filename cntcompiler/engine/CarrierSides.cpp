/*
 * Looks up carriers in a table of side letters, giving any number outside 1 to 16 the side 0,
 * which stands for no side.
 */
#include "cntcompiler/engine/CarrierSides.h"

namespace pellok {
namespace {

std::uint8_t SideOf(const CarrierSideTable& sides, int carrier) {
    if (carrier < 1 || carrier > static_cast<int>(sides.size())) {
        return 0;
    }
    return sides[static_cast<std::size_t>(carrier - 1)];
}

}  // namespace

bool CarriersDiffer(const CarrierSideTable& sides, int a, int b) {
    const std::uint8_t sideA = SideOf(sides, a);
    // The letter test is needed because two carriers without a side would otherwise compare equal,
    // 0 to 0.
    const bool sameSide = (sideA == 'L' || sideA == 'R') && sideA == SideOf(sides, b);
    return !sameSide;
}

std::uint16_t LeftMask(const CarrierSideTable& sides) {
    std::uint16_t mask = 0;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (sides[i] == 'L') {
            mask = static_cast<std::uint16_t>(mask | (1u << i));
        }
    }
    return mask;
}

}  // namespace pellok
