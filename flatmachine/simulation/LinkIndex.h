#pragma once

#include "flatmachine/simulation/SimulateNeedle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmar {

// The yarn links of a needle array, found from the stitch they name. Every
// valid link word is written through Set, which lists the word under the
// stitch it names; Unlink and Relink then visit only that list instead of
// every needle. A listed word that was cleared since is checked and dropped.
class LinkIndex {
public:
    // Forgets every listed word, for an array of `needleCount` positions.
    void Reset(std::size_t needleCount);
    void Set(std::span<tagSimulateNeedle> needles, int bed, int position, std::uint16_t word);
    // Every valid link word that names (bed, position) becomes 0.
    void Unlink(std::span<tagSimulateNeedle> needles, int bed, int position);
    // Every valid link word that names (fromBed, from) names (toBed, to),
    // keeping its descending bit.
    void Relink(std::span<tagSimulateNeedle> needles, int fromBed, int from, int toBed, int to);

    // True when some word was listed under (bed, position) since it was
    // last unlinked; Unlink has nothing to do otherwise.
    bool Named(int bed, int position) const { return m_heads[At(Slot(bed, position))] != None; }

    static bool Names(std::uint16_t word, int bed, int position) {
        constexpr int kNamingBits = LinkValid | 1 << LinkBedShift | LinkPositionMask;
        return (word & kNamingBits) ==
               (LinkValid | BedIndex(bed) << LinkBedShift | (position & LinkPositionMask));
    }

private:
    // Link words name positions below 4096, so a slot number fits 16 bits.
    using SlotNo = std::int16_t;
    static constexpr SlotNo None = -1;
    static_assert((LinkPositionMask + 1) * 2 - 1 <= INT16_MAX);

    static SlotNo Slot(int bed, int position) {
        return static_cast<SlotNo>(position * 2 + BedIndex(bed));
    }
    static std::size_t At(SlotNo slot) { return static_cast<std::size_t>(slot); }
    void Insert(SlotNo word, SlotNo stitch);
    void Remove(SlotNo word);

    // A slot (position x 2 + bed) stands for a stitch and for the link word
    // that leaves it. Each stitch heads a doubly linked list of the words
    // that named it when written; a word is in at most one list. The heads
    // lie apart from the words' fields, as most calls ask only for a head.
    struct WordLinks {
        SlotNo next = None;
        SlotNo prev = None;
        SlotNo listed = None;  // the stitch whose list holds the word
    };
    std::vector<SlotNo> m_heads;
    std::vector<WordLinks> m_words;
};

inline void LinkIndex::Insert(SlotNo word, SlotNo stitch) {
    const SlotNo first = m_heads[At(stitch)];
    m_words[At(word)] = {.next = first, .prev = None, .listed = stitch};
    if (first != None) {
        m_words[At(first)].prev = word;
    }
    m_heads[At(stitch)] = word;
}

inline void LinkIndex::Remove(SlotNo word) {
    WordLinks& links = m_words[At(word)];
    (links.prev != None ? m_words[At(links.prev)].next : m_heads[At(links.listed)]) = links.next;
    if (links.next != None) {
        m_words[At(links.next)].prev = links.prev;
    }
    links.listed = None;
}

inline void LinkIndex::Set(std::span<tagSimulateNeedle> needles, int bed, int position,
                           std::uint16_t word) {
    const SlotNo slot = Slot(bed, position);
    needles[static_cast<std::size_t>(position)].SetLink(bed, word);
    if (m_words[At(slot)].listed != None) {
        Remove(slot);
    }
    if ((word & LinkValid) == 0) {
        return;
    }
    const int named = (word & LinkPositionMask) * 2 + (word >> LinkBedShift & 1);
    if (static_cast<std::size_t>(named) < m_heads.size()) {
        Insert(slot, static_cast<SlotNo>(named));
    }
}

inline void LinkIndex::Unlink(std::span<tagSimulateNeedle> needles, int bed, int position) {
    const SlotNo stitch = Slot(bed, position);
    for (SlotNo word = m_heads[At(stitch)]; word != None;) {
        WordLinks& links = m_words[At(word)];
        tagSimulateNeedle& needle = needles[At(word) / 2];
        const int wordBed = static_cast<int>(At(word) % 2);
        if (Names(needle.GetLink(wordBed), bed, position)) {
            needle.SetLink(wordBed, 0);
        }
        links.listed = None;
        word = links.next;
    }
    m_heads[At(stitch)] = None;
}

}  // namespace velmar
