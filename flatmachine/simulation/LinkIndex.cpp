#include "flatmachine/simulation/LinkIndex.h"

#include <utility>

namespace velmar {

namespace {

tagSimulateNeedle& NeedleOfSlot(std::span<tagSimulateNeedle> needles, std::uint32_t slot) {
    return needles[slot / 2];
}

int BedOfSlot(std::uint32_t slot) {
    return static_cast<int>(slot % 2);
}

}  // namespace

void LinkIndex::Reset(std::size_t needleCount) {
    m_namers.assign(needleCount * 2, {});
}

void LinkIndex::Set(std::span<tagSimulateNeedle> needles, int bed, int position,
                    std::uint16_t word) {
    needles[static_cast<std::size_t>(position)].SetLink(bed, word);
    if ((word & LinkValid) == 0) {
        return;
    }
    const std::size_t named = Slot(word >> LinkBedShift & 1, word & LinkPositionMask);
    if (named < m_namers.size()) {
        m_namers[named].push_back(static_cast<std::uint32_t>(Slot(bed, position)));
    }
}

void LinkIndex::Unlink(std::span<tagSimulateNeedle> needles, int bed, int position) {
    std::vector<std::uint32_t>& namers = m_namers[Slot(bed, position)];
    for (const std::uint32_t slot : namers) {
        tagSimulateNeedle& needle = NeedleOfSlot(needles, slot);
        if (Names(needle.GetLink(BedOfSlot(slot)), bed, position)) {
            needle.SetLink(BedOfSlot(slot), 0);
        }
    }
    namers.clear();
}

void LinkIndex::Relink(std::span<tagSimulateNeedle> needles, int fromBed, int from, int toBed,
                       int to) {
    std::vector<std::uint32_t> namers = std::move(m_namers[Slot(fromBed, from)]);
    m_namers[Slot(fromBed, from)].clear();
    for (const std::uint32_t slot : namers) {
        tagSimulateNeedle& needle = NeedleOfSlot(needles, slot);
        const std::uint16_t word = needle.GetLink(BedOfSlot(slot));
        if (Names(word, fromBed, from)) {
            const auto moved =
                static_cast<std::uint16_t>(LinkValid | BedIndex(toBed) << LinkBedShift |
                                           (word & LinkDescending) | (to & LinkPositionMask));
            Set(needles, BedOfSlot(slot), static_cast<int>(slot / 2), moved);
        }
    }
    // The moved-from list keeps its storage for later words.
    namers.clear();
    if (m_namers[Slot(fromBed, from)].empty()) {
        m_namers[Slot(fromBed, from)] = std::move(namers);
    }
}

}  // namespace velmar
