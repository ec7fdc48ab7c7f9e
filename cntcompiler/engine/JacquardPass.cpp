/*
 * Works out once a row the colours its passes share, then sets up each pass's two code lines over
 * them and packs them when done; the row copy must be loaded before the lines, which only view it.
 */
#include "cntcompiler/engine/JacquardPass.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatternColours.h"

#include <algorithm>

namespace pellok {
void JacquardRowCopy::Load(std::span<const std::uint8_t> rowColours,
                           std::span<const std::uint8_t> jacquardRow, int width) {
    needlerow::PadInto(rowColours, width, m_colours);
    const std::span<std::uint8_t> rowCopy = m_colours;
    const std::size_t jacquard = std::min(rowCopy.size(), jacquardRow.size());
    // CodeLine relies on this flag: when false, it stores one code for the whole line without
    // looking at colours.
    m_holdsUncoded = needlerow::Holds(rowCopy, UncodedColour) ||
                     needlerow::Holds(jacquardRow.first(jacquard), UncodedColour);
    // A row whose needles all hold a colour, as most rows, has no carrier area.
    if (!needlerow::Holds(rowCopy.first(jacquard), 0)) {
        return;
    }
    for (std::size_t i = 0; i < jacquard; ++i) {
        // Row colour 0 over jacquard colour 5 becomes 254; over jacquard colour 0 it stays 0.
        const bool carrierArea = needlerow::AllHold(rowCopy[i] == 0, jacquardRow[i] != 0);
        rowCopy[i] = carrierArea ? CarrierAreaColour : rowCopy[i];
    }
}

void JacquardPassLines::Load(const JacquardPass& pass) {
    m_jacquardRow = pass.jacquardRow;
    m_rowCopy = pass.rowCopy->Colours();
    m_holdsUncoded = pass.rowCopy->HoldsUncoded();
    // Zeroing also drops the codes of the pass before.
    m_front.assign(2 * LineAssignment::PackedBytes(pass.width), 0);
    m_back.assign(m_front.size(), 0);
}

void JacquardPassLines::PackLine(Bed bed, std::vector<std::uint8_t>& line) const {
    const std::span<const std::uint8_t> codes = Codes(bed);
    // Undoes the doubling in Load: 6 codes make 3 bytes.
    line.resize(codes.size() / 2);
    LineAssignment::PackCodes(codes, line);
}

}  // namespace pellok
