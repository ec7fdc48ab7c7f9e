#pragma once

#include "cntcompiler/routine/JacquardCarrierRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Which carrier entry knits which colour of a jacquard row. The entries of
// the row's carrier record are taken in turn, so that every row goes on
// where the row before it stopped, through the rows of one configuration
// (kind, kind modifier and record) and across rows of other kinds between
// them. Kept for the whole compile.
namespace pellok {

class JacquardRotation {
public:
    static constexpr int MaxColours = 6;

    struct Configuration {
        int kind = 0;
        int modifier = 0xFF;
        int record = 0xFF;
        bool operator==(const Configuration&) const = default;
    };

    // Whether a row of this configuration keeps the entries of the last one.
    bool Continues(const Configuration& row) const { return row == m_last; }

    // Starts a row of the last row's configuration.
    void Repeat() { ++m_sameRows; }

    // Starts a row of another configuration with its record's entries (at
    // least one of them a colour entry). The same-row count goes on when
    // only the record changed.
    void Reload(std::vector<JacquardCarrierEntry> entries, const Configuration& row);

    // Gives the next `colours` colour entries from the current one on to
    // the row's slots, one per colour pass, and keeps each colour's order
    // position unless the window of entries moved to carriers of another
    // order (or the kind modifier, 6 or 106, asks for it afresh).
    void SelectSlots(int colours, bool reloaded, int modifier);

    const JacquardCarrierEntry& Current() const { return m_entries[m_next]; }
    void Advance() { m_next = (m_next + 1) % m_entries.size(); }

    // Rows before this one with the same kind and kind modifier.
    int SameRows() const { return m_sameRows; }
    // Toggled by every backing pass: 1 after the first.
    int NextBackParity() { return m_backParity ^= 1; }

    // The colour of each slot, for `colours` slots.
    std::span<const std::uint8_t> SlotColours(int colours) const;
    // The order position of each jacquard colour, by colour.
    std::span<const std::uint8_t> ColourOrder() const { return m_colourOrder; }

private:
    using Slots = std::array<std::uint8_t, MaxColours>;

    bool KeepsCarrierOrder(int colours, const Slots& previousCarriers) const;

    Configuration m_last;
    std::vector<JacquardCarrierEntry> m_entries;
    std::size_t m_next = 0;
    int m_sameRows = 0;
    int m_backParity = 0;
    Slots m_slotColours{};
    Slots m_slotCarriers{};
    std::array<std::uint8_t, 16> m_colourOrder{};
};

}  // namespace pellok
