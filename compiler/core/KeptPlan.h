#pragma once

// A bed's plan as the row-action tracker takes it from a PAT line: the
// codes of the line that the bed's select words take, a needle a byte,
// kept for the next row whose line and codes repeat them.

#include "compiler/core/NeedleSpan.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT KeptPlan {
public:
    // The codes of `line` (its bytes within a width of `width` needles)
    // whose bit `taken` holds, as Codes() then gives them over the width.
    // Gives the needles from the first to the last with a code; none when
    // no needle has one, and Codes() may then be those of an earlier line.
    // Only the needles of the line's bytes from the first to the last with
    // a code are unpacked, and only when those bytes, where they stand, or
    // the codes taken differ from the last line's: a line of one intarsia
    // area costs its area, not the width.
    std::optional<NeedleSpan> Take(std::span<const std::uint8_t> line, std::uint16_t taken,
                                   std::size_t width);
    std::span<const std::uint8_t> Codes() const { return m_codes; }

private:
    // The bytes of the last line unpacked from the first to the last with
    // a code, the first's place on the line, and the codes taken.
    std::vector<std::uint8_t> m_pairs;
    std::uint32_t m_firstPair = 0;
    std::uint16_t m_taken = 0;
    // A needle a byte over the width, 0 outside the needles `m_from` up to
    // `m_to` (excluded) that the last line's bytes gave.
    std::vector<std::uint8_t> m_codes;
    std::size_t m_from = 0;
    std::size_t m_to = 0;
    std::optional<NeedleSpan> m_coded;
};

}  // namespace compile
