#include "cntcompiler/engine/JacquardPass.h"

namespace pellok {
namespace {

constexpr std::uint8_t CarrierAreaColour = 254;  // belongs to the pass, with no stitch of its own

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

}  // namespace pellok
