#pragma once

#include "flatmachine/simulation/NeedleColumns.h"
#include "flatmachine/simulation/SimulateNeedle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmar {

// A needle array kept in a few bytes a needle. Neighbouring needles of a
// line mostly agree: the same carriers, loops and flags, and stitch numbers
// and links that step by one. Each needle stores one byte that names the
// pairs of fields off that prediction, then each such pair's difference as
// a variable-length number, so a plain row costs about one byte a needle.
class CompactNeedles {
public:
    CompactNeedles() = default;
    explicit CompactNeedles(std::span<const tagSimulateNeedle> needles);
    explicit CompactNeedles(const NeedleColumns& needles);

    std::size_t size() const { return m_count; }
    // The array as it was given.
    std::vector<tagSimulateNeedle> Unpack() const;
    // Needles [first, last) of the array (cut to its size). The needles
    // before `first` are still read, but a run of them as predicted is
    // passed over in one step.
    std::vector<tagSimulateNeedle> Unpack(std::size_t first, std::size_t last) const;
    // The greatest distance between a needle and a position a valid link
    // word of it names, 0 for none: a drawing of some needles knows from it
    // which others can link into them.
    int LinkReach() const { return m_linkReach; }
    // The bytes held for the needles.
    std::size_t HeldBytes() const { return m_bytes.capacity(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_count = 0;
    std::uint16_t m_linkReach = 0;
};

}  // namespace velmar
