#pragma once

#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The carrier-set table of a KnitCAD file: for each carrier set 1 to 255 and
// knitting system 1 to 4 up to 16 entries, entry n naming the carriers of
// the n-th needle range of a row.
namespace compile {

struct KnitcadCarrierSetEntry {
    std::uint8_t first = 0;   // 0 for none
    std::uint8_t second = 0;  // 0 for none
    std::uint8_t flags = 0;   // read, not used
};

class VEK_EXPORT KnitcadCarrierSets {
public:
    static constexpr int MaxSet = 255;
    static constexpr int Systems = 4;
    static constexpr std::size_t EntriesPerSystem = 16;

    KnitcadCarrierSets();

    // Replaces the table with the one of a carrier-set section, from its
    // start marker on. CarrierSetError for a malformed section or more than
    // 16 entries, SystemNumberError for a system outside 1 to 4.
    KnitcadStatus Decode(std::span<const std::uint8_t> section);

    // Entry n (from 0) of a set and system; an empty entry where none is.
    KnitcadCarrierSetEntry Entry(int set, int system, std::size_t n) const;
    // Whether the set has an entry for any of systems 1 to `systems`.
    bool HasEntries(int set, int systems) const;

private:
    static std::size_t IndexOf(int set, int system);
    void Clear();

    std::vector<KnitcadCarrierSetEntry> m_entries;
    std::vector<std::uint8_t> m_counts;
};

}  // namespace compile
