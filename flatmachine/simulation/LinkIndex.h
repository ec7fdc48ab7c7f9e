#pragma once

#include "flatmachine/simulation/SimulateNeedle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmar {

// The link words of a needle array, by bed index and position.
using LinkWords = std::array<std::span<std::uint16_t>, 2>;

// The yarn links of a needle array, found from the stitch they name. Every
// valid link word is written through Set, which lists the word under the
// stitch it names; Unlink and Relink then visit only that list and the two
// neighbours of the stitch on its bed instead of every needle. Most words
// name such a neighbour (a row knitted needle by needle): those are not
// listed, so while a word's own slot is not listed (always so when
// NoneListed) a neighbour's word may be written straight into the array.
// A listed word that was cleared since is checked and dropped.
class LinkIndex {
public:
    // Forgets every listed word, for an array of `needleCount` positions.
    void Reset(std::size_t needleCount);
    void Set(const LinkWords& links, int bed, int position, std::uint16_t word);
    // Every valid link word that names (bed, position) becomes 0.
    void Unlink(const LinkWords& links, int bed, int position);
    // The same but for the words of the two neighbours on its bed, for a
    // caller that writes those itself.
    void UnlinkListed(const LinkWords& links, int bed, int position);
    // Every valid link word that names (fromBed, from) names (toBed, to),
    // keeping its descending bit.
    void Relink(const LinkWords& links, int fromBed, int from, int toBed, int to);

    // True when no word is listed: Unlink then only looks at the neighbours,
    // and Set of a word that names a neighbour only writes it.
    bool NoneListed() const { return m_listed == 0; }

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
    // A word of `word` that names `stitch` is not listed: it is found as a
    // neighbour.
    static bool Neighbours(int word, int stitch) {
        return word == stitch - 2 || word == stitch + 2;
    }
    // The positions beside `position` in an array of `count`: the one below
    // first, -1 for one that is not there.
    std::array<int, 2> Beside(int position) const {
        return {position - 1, At(position + 1) < m_heads.size() / 2 ? position + 1 : -1};
    }
    static std::size_t At(int slot) { return static_cast<std::size_t>(slot); }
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
    std::size_t m_listed = 0;
};

inline void LinkIndex::Insert(SlotNo word, SlotNo stitch) {
    const SlotNo first = m_heads[At(stitch)];
    m_words[At(word)] = {.next = first, .prev = None, .listed = stitch};
    if (first != None) {
        m_words[At(first)].prev = word;
    }
    m_heads[At(stitch)] = word;
    ++m_listed;
}

inline void LinkIndex::Remove(SlotNo word) {
    WordLinks& links = m_words[At(word)];
    (links.prev != None ? m_words[At(links.prev)].next : m_heads[At(links.listed)]) = links.next;
    if (links.next != None) {
        m_words[At(links.next)].prev = links.prev;
    }
    links.listed = None;
    --m_listed;
}

inline void LinkIndex::Set(const LinkWords& links, int bed, int position, std::uint16_t word) {
    const SlotNo slot = Slot(bed, position);
    links[At(BedIndex(bed))][static_cast<std::size_t>(position)] = word;
    if (m_words[At(slot)].listed != None) {
        Remove(slot);
    }
    if ((word & LinkValid) == 0) {
        return;
    }
    const int named = (word & LinkPositionMask) * 2 + (word >> LinkBedShift & 1);
    if (static_cast<std::size_t>(named) < m_heads.size() && !Neighbours(slot, named)) {
        Insert(slot, static_cast<SlotNo>(named));
    }
}

inline void LinkIndex::Unlink(const LinkWords& links, int bed, int position) {
    for (const int beside : Beside(position)) {
        if (beside >= 0) {
            std::uint16_t& word = links[At(BedIndex(bed))][static_cast<std::size_t>(beside)];
            if (Names(word, bed, position)) {
                word = 0;
            }
        }
    }
    UnlinkListed(links, bed, position);
}

inline void LinkIndex::UnlinkListed(const LinkWords& links, int bed, int position) {
    const SlotNo stitch = Slot(bed, position);
    for (SlotNo word = m_heads[At(stitch)]; word != None;) {
        WordLinks& entry = m_words[At(word)];
        std::uint16_t& link = links[At(word) % 2][At(word) / 2];
        if (Names(link, bed, position)) {
            link = 0;
        }
        entry.listed = None;
        --m_listed;
        word = entry.next;
    }
    m_heads[At(stitch)] = None;
}

}  // namespace velmar
