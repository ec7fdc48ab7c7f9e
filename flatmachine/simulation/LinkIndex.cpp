#include "flatmachine/simulation/LinkIndex.h"

namespace velmar {

void LinkIndex::Reset(std::size_t needleCount) {
    m_heads.assign(needleCount * 2, None);
    m_words.assign(needleCount * 2, {});
}

void LinkIndex::Relink(std::span<tagSimulateNeedle> needles, int fromBed, int from, int toBed,
                       int to) {
    const SlotNo stitch = Slot(fromBed, from);
    for (SlotNo word = m_heads[At(stitch)]; word != None;) {
        const SlotNo next = m_words[At(word)].next;
        const int wordBed = word % 2;
        const int wordPosition = word / 2;
        const std::uint16_t link = needles[static_cast<std::size_t>(wordPosition)].GetLink(wordBed);
        if (Names(link, fromBed, from)) {
            const auto moved =
                static_cast<std::uint16_t>(LinkValid | BedIndex(toBed) << LinkBedShift |
                                           (link & LinkDescending) | (to & LinkPositionMask));
            Set(needles, wordBed, wordPosition, moved);
        } else {
            Remove(word);
        }
        word = next;
    }
}

}  // namespace velmar
