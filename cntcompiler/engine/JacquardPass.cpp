#include "cntcompiler/engine/JacquardPass.h"

namespace pellok {
namespace {

constexpr std::uint8_t UncodedColour = 16;
constexpr std::uint8_t CarrierAreaColour = 254;  // belongs to the pass, with no stitch of its own
constexpr std::uint8_t SpecialCode = 15;
constexpr std::uint8_t FrontBackingCode = 1;
constexpr std::uint8_t BackBackingCode = 2;

bool HoldsLoopOn(std::uint8_t action) {
    return action == 1 || action == 4 || action == 5 || action == 6;
}

}  // namespace

JacquardPassLines::JacquardPassLines(const JacquardPass& pass, const ColourActionTable& actions)
    : m_actions(actions),
      m_jacquardRow(pass.jacquardRow),
      m_rowCopy(needlerow::Padded(pass.rowColours, pass.width)),
      m_front(LineAssignment::PackedBytes(pass.width)),
      m_back(LineAssignment::PackedBytes(pass.width)) {
    for (std::size_t i = 0; i < m_rowCopy.size(); ++i) {
        if (m_rowCopy[i] == 0 && Jacquard(static_cast<int>(i)) != 0) {
            m_rowCopy[i] = CarrierAreaColour;
        }
    }
}

JacquardPassLines::Bed JacquardPassLines::PickJacquardLine(bool over100, int needle) const {
    const tagCntColorAction& action = m_actions[RowCopy(needle)];
    return over100 && !HoldsLoopOn(action.frontAction) && HoldsLoopOn(action.backAction)
               ? Bed::Front
               : Bed::Back;
}

std::uint8_t JacquardPassLines::GetJacquardCode(bool over100, int needle) const {
    if (Jacquard(needle) == UncodedColour || RowCopy(needle) == UncodedColour) {
        return SpecialCode;
    }
    return over100 && PickJacquardLine(over100, needle) == Bed::Front ? FrontBackingCode
                                                                      : BackBackingCode;
}

std::uint8_t JacquardPassLines::CodeBacking(bool over100, int needle) {
    const std::uint8_t code = GetJacquardCode(over100, needle);
    Set(PickJacquardLine(over100, needle), needle, code);
    return code;
}

}  // namespace pellok
