#pragma once

#include "compiler/convert/knitcad/KnitcadCarriers.h"
#include "compiler/convert/knitcad/KnitcadReport.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The repeat-count table and the option sections of a KnitCAD file, of which
// the conversion reads the yarn start groups.
namespace compile {

// Repeat counts 1 to 30, by the index a page names; index 0 and 31 read 0.
class VEK_EXPORT KnitcadRepeats {
public:
    static constexpr std::size_t Entries = 30;

    // Takes the counts of a repeat-count section, from its start marker on;
    // a later line overwrites the earlier values.
    void Decode(std::span<const std::uint8_t> section);
    std::uint8_t Count(std::size_t index) const { return index <= Entries ? m_counts[index] : 0; }

private:
    std::array<std::uint8_t, Entries + 1> m_counts{};
};

// Where carriers stand before the first row: 8 slots on the left and 8 on
// the right, each a pair of carrier numbers (0 for none).
struct VEK_EXPORT KnitcadYarnStartGroup {
    using Pair = std::array<std::uint8_t, 2>;
    std::array<Pair, 8> left{};
    std::array<Pair, 8> right{};

    // Places every carrier of the left slots at the left end and of the
    // right slots at the right end.
    void ApplyTo(KnitcadCarrierPositions& positions) const;
};

inline constexpr std::size_t KnitcadYarnStartGroups = 4;

// The yarn start group 1 to 4 that an option section holds; none for the
// other option sub-kinds.
VEK_EXPORT std::optional<std::size_t> KnitcadYarnStartGroupOf(
    std::span<const std::uint8_t> section);

// Reads a yarn start group from its option section. YarnStartError for a
// triplet whose third byte is not 0 or that names no carrier 1-8 or 11-18.
VEK_EXPORT KnitcadStatus DecodeYarnStartGroup(std::span<const std::uint8_t> section,
                                              KnitcadYarnStartGroup& group,
                                              const KnitcadReport& report);

}  // namespace compile
