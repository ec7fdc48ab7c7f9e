#pragma once

#include <array>
#include <cstdint>

namespace compile {

// What one colour index of a knit canvas does. Code 1 on a bed is the plain
// knit stitch; a colour moves stitches when any of specialClass, moveClass,
// moveSide or secondMoveClass is set.
struct tagColorAction {
    std::uint32_t specialClass = 0;     // 0, or 1 and 2 for a few colours of their own
    std::uint32_t frontCode = 0;        // 0 nothing on the front bed, else 1 or 3 to 8
    std::uint32_t backCode = 0;         // the same codes for the back bed
    std::uint32_t moveClass = 0;        // 0, 1 or 2
    std::uint32_t moveSide = 0;         // 0 none, 1 or 2
    std::uint32_t moveAmount = 0;       // 1 to 14; 15 for a move without side or direction
    std::uint32_t moveDirection = 0;    // 0 none, 1, 2, or 3 for the cable colours
    std::uint32_t secondMoveClass = 0;  // 0, 1 or 2
    std::uint32_t actionKind = 0;       // 0 to 12
    std::uint32_t actionFlag = 0;       // 1 for most colours that carry an action

    friend bool operator==(const tagColorAction&, const tagColorAction&) = default;
};
static_assert(sizeof(tagColorAction) == 40);

// The colour knits, tucks or otherwise stitches on one bed or both.
constexpr bool HasStitch(const tagColorAction& action) {
    return action.frontCode != 0 || action.backCode != 0;
}

// The colour knits or tuck-knits on both beds: codes 1 and 4.
constexpr bool KnitsOrTucksBothBeds(const tagColorAction& action) {
    const auto knitsOrTucks = [](std::uint32_t code) { return code == 1 || code == 4; };
    return knitsOrTucks(action.frontCode) && knitsOrTucks(action.backCode);
}

// One record per colour code, indexed by the code.
using ColorActionTable = std::array<tagColorAction, 256>;

}  // namespace compile
