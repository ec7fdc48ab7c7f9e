/*
 * Turns a packed line, two needles a byte, into one code a byte, and skips the work when the coded
 * bytes, their place, the mask and the width all repeat. An early return for an uncoded line
 * leaves the kept state whole, so a later repeat still matches it.
 */
#include "compiler/core/KeptPlan.h"

#include "compiler/core/LoopStates.h"
#include "compiler/core/PackedPlan.h"

#include <algorithm>

namespace compile {

std::optional<NeedleSpan> KeptPlan::Take(std::span<const std::uint8_t> line, std::uint16_t taken,
                                         std::size_t width) {
    // Code 0 means no stitch, so a mask of its bit alone selects nothing.
    if ((taken & ~loops::CodeBit(0)) == 0) {
        return std::nullopt;
    }
    const std::optional<NeedleSpan> pairs = FindColouredSpan(line);
    if (!pairs) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> codedPairs = pairs->Of(line);
    if (m_codes.size() == width && m_taken == taken && m_firstPair == pairs->first &&
        std::ranges::equal(m_pairs, codedPairs)) {
        return m_coded;
    }
    if (m_codes.size() != width) {
        m_codes.assign(width, 0);
        m_from = 0;
        m_to = 0;
    }
    const std::size_t from = 2 * std::size_t{pairs->first};
    // Bytes 3 to 5 hold needles 6 to 11, giving 6 up to 12; an odd width of 11 cuts the end to 11.
    const std::size_t to = std::min(width, 2 * (std::size_t{pairs->last} + 1));
    // The needles of the last line's bytes that these leave hold no code.
    const auto clear = [this](std::size_t first, std::size_t end) {
        if (first < end) {
            std::fill(m_codes.begin() + static_cast<std::ptrdiff_t>(first),
                      m_codes.begin() + static_cast<std::ptrdiff_t>(end), 0);
        }
    };
    // With 4 to 20 kept and 10 to 16 new, these clear 4 to 10 and 16 to 20; the unpacking fills
    // the rest.
    clear(m_from, std::min(m_to, from));
    clear(std::max(m_from, to), m_to);
    const std::span<std::uint8_t> unpacked = std::span(m_codes).subspan(from, to - from);
    UnpackNeedleCodes(codedPairs, taken, unpacked);
    m_pairs.assign(codedPairs.begin(), codedPairs.end());
    m_firstPair = pairs->first;
    m_taken = taken;
    m_from = from;
    m_to = to;
    // The span found counts from `from`, hence the shift back to needles of the whole width.
    const std::optional<NeedleSpan> coded = FindColouredSpan(unpacked);
    m_coded =
        coded ? std::optional(coded->MovedBy(static_cast<std::uint32_t>(from))) : std::nullopt;
    return m_coded;
}

}  // namespace compile
