/*
 * Decodes a carrier-set section into a flat table and answers lookups from it. Decode empties the
 * table, then reads two-byte items: a set item selects the set for the entries that follow it.
 * Entries and their counts share the row index from IndexOf, so both must be written under the
 * same set and system. Lookups outside the table give an empty answer instead of an error.
 */
#include "compiler/convert/knitcad/KnitcadCarrierSets.h"

#include "compiler/convert/knitcad/KnitcadSections.h"

#include <algorithm>
#include <optional>

namespace compile {

namespace {

constexpr std::size_t TableLineAt = 5;
constexpr std::size_t ItemsAt = 7;
constexpr std::uint8_t SetItemBit = 0x80;
// Row 0 stays unused so that the set number serves as the row.
constexpr std::size_t TableRows = KnitcadCarrierSets::MaxSet + 1;

// The masks drop the set-item bit from the hundreds digit: 0x82 0x55 gives 255.
constexpr int bcd3(std::uint8_t b0, std::uint8_t b1) {
    return (b0 & 0x0F) * 100 + (b1 >> 4) * 10 + (b1 & 0x0F);
}

}  // namespace

KnitcadCarrierSets::KnitcadCarrierSets()
    : m_entries(TableRows * Systems * EntriesPerSystem), m_counts(TableRows * Systems) {}

std::size_t KnitcadCarrierSets::IndexOf(int set, int system) {
    // Set 2, system 3 gives 2 * 4 + 2 = 10, whose entries start at 160.
    return static_cast<std::size_t>(set) * Systems + static_cast<std::size_t>(system - 1);
}

void KnitcadCarrierSets::Clear() {
    std::fill(m_entries.begin(), m_entries.end(), KnitcadCarrierSetEntry{});
    std::fill(m_counts.begin(), m_counts.end(), std::uint8_t{0});
}

KnitcadStatus KnitcadCarrierSets::Decode(std::span<const std::uint8_t> section) {
    Clear();
    const std::optional<std::size_t> end = KnitcadEndOf(section);
    // The length is tested first, which keeps both marker reads inside the section.
    if (section.size() < ItemsAt || section[TableLineAt] != 0x03 ||
        section[TableLineAt + 1] != 0x03) {
        return KnitcadStatus::CarrierSetError;
    }
    const std::size_t itemsEnd = end.value_or(section.size());
    int set = 0;
    int lastSystem = 0;
    std::size_t next = 0;
    // Stopping at `at + 1` ignores a lone last byte.
    for (std::size_t at = ItemsAt; at + 1 < itemsEnd; at += 2) {
        const std::uint8_t b0 = section[at];
        const std::uint8_t b1 = section[at + 1];
        if ((b0 & SetItemBit) != 0) {
            set = bcd3(b0, b1);
            continue;
        }
        const int system = b0 >> 4;
        if (system < 1 || system > Systems) {
            return KnitcadStatus::SystemNumberError;
        }
        // Checked here and not at the set item, so an entry before the first set item fails too,
        // as `set` is still 0.
        if (set < 1 || set > MaxSet) {
            return KnitcadStatus::CarrierSetError;
        }
        if (system != lastSystem) {
            lastSystem = system;
            next = 0;
        }
        if (next == EntriesPerSystem) {
            return KnitcadStatus::CarrierSetError;
        }
        const std::size_t index = IndexOf(set, system);
        // Bytes 0x2A 0x31 mean system 2, first 1, second 3, flags 0x0A.
        m_entries[index * EntriesPerSystem + next] = {
            .first = static_cast<std::uint8_t>(b1 & 0x0F),
            .second = static_cast<std::uint8_t>(b1 >> 4),
            .flags = static_cast<std::uint8_t>(b0 & 0x0A),
        };
        ++next;
        // A system that comes back later in the set starts again at entry 0; the maximum keeps the
        // longer count.
        m_counts[index] = std::max(m_counts[index], static_cast<std::uint8_t>(next));
    }
    return KnitcadStatus::Converted;
}

KnitcadCarrierSetEntry KnitcadCarrierSets::Entry(int set, int system, std::size_t n) const {
    if (set < 1 || set > MaxSet || system < 1 || system > Systems || n >= EntriesPerSystem) {
        return {};
    }
    return m_entries[IndexOf(set, system) * EntriesPerSystem + n];
}

bool KnitcadCarrierSets::HasEntries(int set, int systems) const {
    if (set < 1 || set > MaxSet) {
        return false;
    }
    // Capped at 4, so a larger `systems` cannot run into the next set's row.
    for (int system = 1; system <= std::min(systems, Systems); ++system) {
        if (m_counts[IndexOf(set, system)] != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace compile
