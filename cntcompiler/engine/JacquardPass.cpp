#include "cntcompiler/engine/JacquardPass.h"

#include <algorithm>

namespace pellok {
namespace {

constexpr std::uint8_t CarrierAreaColour = 254;  // belongs to the pass, with no stitch of its own

}  // namespace

JacquardPassLines::JacquardPassLines(const JacquardPass& pass, const ColourActionTable& actions)
    : m_actions(actions),
      m_jacquardRow(pass.jacquardRow),
      m_rowCopy(needlerow::Padded(pass.rowColours, pass.width)),
      m_front(2 * LineAssignment::PackedBytes(pass.width)),
      m_back(m_front.size()) {
    const std::span<std::uint8_t> rowCopy = m_rowCopy;
    const std::size_t jacquard = std::min(rowCopy.size(), m_jacquardRow.size());
    const std::span<const std::uint8_t> jacquardRow = m_jacquardRow;
    for (std::size_t i = 0; i < jacquard; ++i) {
        const bool carrierArea = (rowCopy[i] == 0) & (jacquardRow[i] != 0);
        rowCopy[i] = carrierArea ? CarrierAreaColour : rowCopy[i];
    }
}

std::vector<std::uint8_t> JacquardPassLines::PackedLine(Bed bed) const {
    const std::span<const std::uint8_t> codes = Codes(bed);
    std::vector<std::uint8_t> line(codes.size() / 2);
    LineAssignment::PackCodes(codes, line);
    return line;
}

}  // namespace pellok
