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
    bool Named(int bed, int position) const {
        return m_slots[static_cast<std::size_t>(Slot(bed, position))].head != None;
    }

    static bool Names(std::uint16_t word, int bed, int position) {
        return (word & LinkValid) != 0 && (word >> LinkBedShift & 1) == BedIndex(bed) &&
               (word & LinkPositionMask) == (position & LinkPositionMask);
    }

private:
    static constexpr std::int32_t None = -1;

    static std::int32_t Slot(int bed, int position) { return position * 2 + BedIndex(bed); }
    void Insert(std::int32_t word, std::int32_t stitch);
    void Remove(std::int32_t word);

    // A slot (position x 2 + bed) stands for a stitch and for the link word
    // that leaves it. Each stitch heads a doubly linked list of the words
    // that named it when written; a word is in at most one list. The fields
    // of a slot lie together, as a stitch and the words naming it mostly do.
    struct SlotLinks {
        std::int32_t head = None;    // as a stitch: its first word
        std::int32_t next = None;    // as a word
        std::int32_t prev = None;    // as a word
        std::int32_t listed = None;  // as a word: the stitch whose list holds it
    };
    std::vector<SlotLinks> m_slots;
};

namespace detail {

inline std::size_t LinkSlotAt(std::int32_t slot) {
    return static_cast<std::size_t>(slot);
}

}  // namespace detail

inline void LinkIndex::Insert(std::int32_t word, std::int32_t stitch) {
    const std::int32_t first = m_slots[detail::LinkSlotAt(stitch)].head;
    m_slots[detail::LinkSlotAt(word)].next = first;
    m_slots[detail::LinkSlotAt(word)].prev = None;
    if (first != None) {
        m_slots[detail::LinkSlotAt(first)].prev = word;
    }
    m_slots[detail::LinkSlotAt(stitch)].head = word;
    m_slots[detail::LinkSlotAt(word)].listed = stitch;
}

inline void LinkIndex::Remove(std::int32_t word) {
    const std::int32_t stitch = m_slots[detail::LinkSlotAt(word)].listed;
    const std::int32_t next = m_slots[detail::LinkSlotAt(word)].next;
    const std::int32_t prev = m_slots[detail::LinkSlotAt(word)].prev;
    (prev != None ? m_slots[detail::LinkSlotAt(prev)].next
                  : m_slots[detail::LinkSlotAt(stitch)].head) = next;
    if (next != None) {
        m_slots[detail::LinkSlotAt(next)].prev = prev;
    }
    m_slots[detail::LinkSlotAt(word)].listed = None;
}

inline void LinkIndex::Set(std::span<tagSimulateNeedle> needles, int bed, int position,
                           std::uint16_t word) {
    const std::int32_t slot = Slot(bed, position);
    needles[static_cast<std::size_t>(position)].SetLink(bed, word);
    if (m_slots[detail::LinkSlotAt(slot)].listed != None) {
        Remove(slot);
    }
    if ((word & LinkValid) == 0) {
        return;
    }
    const std::int32_t named = Slot(word >> LinkBedShift & 1, word & LinkPositionMask);
    if (detail::LinkSlotAt(named) < m_slots.size()) {
        Insert(slot, named);
    }
}

inline void LinkIndex::Unlink(std::span<tagSimulateNeedle> needles, int bed, int position) {
    const std::int32_t stitch = Slot(bed, position);
    for (std::int32_t word = m_slots[detail::LinkSlotAt(stitch)].head; word != None;) {
        const std::int32_t next = m_slots[detail::LinkSlotAt(word)].next;
        tagSimulateNeedle& needle = needles[static_cast<std::size_t>(word / 2)];
        if (Names(needle.GetLink((word % 2)), bed, position)) {
            needle.SetLink((word % 2), 0);
        }
        m_slots[detail::LinkSlotAt(word)].listed = None;
        word = next;
    }
    m_slots[detail::LinkSlotAt(stitch)].head = None;
}

}  // namespace velmar
