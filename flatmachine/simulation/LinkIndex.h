#pragma once

#include "flatmachine/simulation/SimulateNeedle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmar {

// The yarn links of a needle array, found from the stitch they name. Every
// valid link word is written through Set, which notes it under the stitch it
// names; Unlink and Relink then visit only those words instead of every
// needle. A noted word that has changed since is checked and passed over.
class LinkIndex {
public:
    // Forgets every noted word, for an array of `needleCount` positions.
    void Reset(std::size_t needleCount);
    void Set(std::span<tagSimulateNeedle> needles, int bed, int position, std::uint16_t word);
    // Every valid link word that names (bed, position) becomes 0.
    void Unlink(std::span<tagSimulateNeedle> needles, int bed, int position);
    // Every valid link word that names (fromBed, from) names (toBed, to),
    // keeping its descending bit.
    void Relink(std::span<tagSimulateNeedle> needles, int fromBed, int from, int toBed, int to);

    static bool Names(std::uint16_t word, int bed, int position) {
        return (word & LinkValid) != 0 && (word >> LinkBedShift & 1) == BedIndex(bed) &&
               (word & LinkPositionMask) == (position & LinkPositionMask);
    }

private:
    static std::size_t Slot(int bed, int position) {
        return static_cast<std::size_t>(position) * 2 + static_cast<std::size_t>(BedIndex(bed));
    }

    // By the slot of a stitch: the slots whose link word named it when written.
    std::vector<std::vector<std::uint32_t>> m_namers;
};

}  // namespace velmar
