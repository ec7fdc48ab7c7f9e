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
    // The bytes held for the needles.
    std::size_t HeldBytes() const { return m_bytes.capacity(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_count = 0;
};

}  // namespace velmar
