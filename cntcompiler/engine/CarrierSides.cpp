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
    const bool sameSide = (sideA == 'L' || sideA == 'R') && sideA == SideOf(sides, b);
    return !sameSide;
}

}  // namespace pellok
