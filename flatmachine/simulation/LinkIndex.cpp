#include "flatmachine/simulation/LinkIndex.h"

namespace velmar {

namespace {

tagSimulateNeedle& NeedleOf(std::span<tagSimulateNeedle> needles, std::int32_t slot) {
    return needles[static_cast<std::size_t>(slot / 2)];
}

int BedOf(std::int32_t slot) {
    return slot % 2;
}

std::size_t At(std::int32_t slot) {
    return static_cast<std::size_t>(slot);
}

}  // namespace

void LinkIndex::Reset(std::size_t needleCount) {
    m_slots.assign(needleCount * 2, {});
}

void LinkIndex::Relink(std::span<tagSimulateNeedle> needles, int fromBed, int from, int toBed,
                       int to) {
    const std::int32_t stitch = Slot(fromBed, from);
    for (std::int32_t word = m_slots[At(stitch)].head; word != None;) {
        const std::int32_t next = m_slots[At(word)].next;
        const std::uint16_t link = NeedleOf(needles, word).GetLink(BedOf(word));
        if (Names(link, fromBed, from)) {
            const auto moved =
                static_cast<std::uint16_t>(LinkValid | BedIndex(toBed) << LinkBedShift |
                                           (link & LinkDescending) | (to & LinkPositionMask));
            Set(needles, BedOf(word), word / 2, moved);
        } else {
            Remove(word);
        }
        word = next;
    }
}

}  // namespace velmar
