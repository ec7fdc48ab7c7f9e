#include "cntcompiler/engine/JacquardPass.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// Eight codes at a time: each code byte holds 0 to 15, so that the codes of
// a needle pair meet in one byte of a word and four such bytes pack into four.
std::vector<std::uint8_t> JacquardPassLines::PackedLine(Bed bed) const {
    const std::span<const std::uint8_t> codes = Codes(bed);
    std::vector<std::uint8_t> line(codes.size() / 2);
    const std::size_t bytes = line.size();
    std::size_t at = 0;
    for (; at + 4 <= bytes; at += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, codes.data() + 2 * at, sizeof word);
        static_assert(std::endian::native == std::endian::little);
        // Code 2k in byte 2k of the word, code 2k + 1 in byte 2k + 1.
        word = ((word << 4) | (word >> 8)) & 0x00FF00FF00FF00FFULL;
        word = (word | (word >> 8)) & 0x0000FFFF0000FFFFULL;
        word = (word | (word >> 16)) & 0x00000000FFFFFFFFULL;
        const auto packed = static_cast<std::uint32_t>(word);
        std::memcpy(line.data() + at, &packed, sizeof packed);
    }
    for (; at < bytes; ++at) {
        line[at] = static_cast<std::uint8_t>(codes[2 * at] << 4 | codes[2 * at + 1]);
    }
    return line;
}

}  // namespace pellok
