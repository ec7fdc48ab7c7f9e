#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "platform/support/Export.h"

// The head and the sections of a KnitCAD working copy.
namespace compile {

// The section kinds of the code table that the conversion reads.
enum class KnitcadSectionKind : int {
    Program = 0,
    Design = 1,
    RepeatTable = 4,
    CarrierSets = 6,
    Option = 15,
    CompressedProgram = 98,
    CompressedDesign = 99,
    Ignored = -1,  // a kind the conversion passes over
};

// The kind of a section code; none for a code the table lacks.
VEK_EXPORT std::optional<KnitcadSectionKind> KnitcadSectionKindOf(std::uint8_t code);

// "START" and a carriage return, then before offset 610 "END" with two
// carriage returns, zeros, and the zero-terminated copyright text.
VEK_EXPORT bool IsKnitcadHead(std::span<const std::uint8_t> copy);

// Which end marker closes a section, and where the walk goes on from: each
// pass of the reading has its own rule.
enum class KnitcadWalkRule { FirstPass, SecondPass, ThirdPass, Check };

struct KnitcadSection {
    std::size_t start = 0;  // the start marker
    std::uint8_t code = 0;
    // From the start marker to the next section or the end of the data.
    std::span<const std::uint8_t> bytes;
};

// Every section in order. A section without an end marker, or followed by
// five 0xFF bytes before the next start marker, is the last.
VEK_EXPORT std::vector<KnitcadSection> KnitcadSectionsOf(std::span<const std::uint8_t> copy,
                                                         KnitcadWalkRule rule);

// The first end marker of a section from its start, where a design,
// carrier-set, repeat or option section ends.
VEK_EXPORT std::optional<std::size_t> KnitcadEndOf(std::span<const std::uint8_t> section);

}  // namespace compile
