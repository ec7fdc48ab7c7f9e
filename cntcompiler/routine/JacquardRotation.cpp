/*
 * Deals the colour entries of a record out to the passes of each row and remembers where the row
 * stopped. A row calls Reload or Repeat first, then SelectSlots, which looks ahead without moving
 * m_next; Advance moves it as the passes are knitted. The slots of the row before are kept to
 * carry the order positions over.
 */
#include "cntcompiler/routine/JacquardRotation.h"

#include <algorithm>
#include <utility>

namespace pellok {

void JacquardRotation::Reload(std::vector<JacquardCarrierEntry> entries, const Configuration& row) {
    m_entries = std::move(entries);
    m_next = 0;
    m_backParity = 0;
    // Compared before m_last is overwritten below.
    const bool onlyRecordChanged = row.kind == m_last.kind && row.modifier == m_last.modifier;
    m_sameRows = onlyRecordChanged ? m_sameRows + 1 : 0;
    m_last = row;
}

void JacquardRotation::SelectSlots(int colours, bool reloaded, int modifier) {
    const Slots previousColours = m_slotColours;
    const Slots previousCarriers = m_slotCarriers;
    const auto previousOrder = m_colourOrder;
    const int slotCount = std::clamp(colours, 0, MaxColours);

    // Backing entries take no slot; an entry may serve several slotCount of a
    // short list.
    std::size_t at = m_next;
    for (int slot = 0; slot < slotCount; ++slot) {
        // Ends only because the list holds at least one colour entry. Entries of colours 1, 9 and
        // 2 give three slots the colours 1, 2, 1.
        while (m_entries[at].IsBacking()) {
            at = (at + 1) % m_entries.size();
        }
        m_slotColours[static_cast<std::size_t>(slot)] = m_entries[at].colour;
        m_slotCarriers[static_cast<std::size_t>(slot)] = m_entries[at].carriers;
        at = (at + 1) % m_entries.size();
    }

    // With three colour entries and three colours every row begins at the same entry, so slots and
    // order stay as they are.
    const bool cameRound = at == m_next;
    if (!reloaded && cameRound) {
        return;
    }
    const bool remap = !reloaded && KeepsCarrierOrder(slotCount, previousCarriers) &&
                       modifier != 6 && modifier != 106;
    if (!remap) {
        m_colourOrder = {};
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        std::uint8_t order = static_cast<std::uint8_t>(slot);
        if (remap) {
            // The colour knitted by the same carriers in the row before.
            const auto* first = std::ranges::find(
                previousCarriers.begin(), previousCarriers.begin() + slotCount, m_slotCarriers[s]);
            // If colours 1 and 2 had carriers 3 and 4 and positions 0 and 1, a colour 5 now on
            // carrier 3 takes position 0. The copies are read because m_colourOrder changes during
            // the loop.
            order = previousOrder[previousColours[static_cast<std::size_t>(
                                      first - previousCarriers.begin())] &
                                  0x0F];
        }
        m_colourOrder[m_slotColours[s] & 0x0F] = order;
    }
}

// Asks only whether each slot's carriers were in some slot before, not in the same one.
bool JacquardRotation::KeepsCarrierOrder(int colours, const Slots& previousCarriers) const {
    const auto previous = std::span(previousCarriers).first(static_cast<std::size_t>(colours));
    return std::all_of(m_slotCarriers.begin(), m_slotCarriers.begin() + colours,
                       [&](std::uint8_t carriers) {
                           return std::ranges::find(previous, carriers) != previous.end();
                       });
}

std::span<const std::uint8_t> JacquardRotation::SlotColours(int colours) const {
    return std::span(m_slotColours)
        .first(static_cast<std::size_t>(std::clamp(colours, 0, MaxColours)));
}

}  // namespace pellok
