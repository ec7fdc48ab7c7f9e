/*
 * Decodes repeat-count sections and the option sections that hold yarn start groups, both from a
 * fixed body offset up to the position KnitcadEndOf gives, or to the section's end without one. An
 * option section is first classified by matching single body bytes against a table, and its kind
 * selects the group. Decoding then fills the group's slots from fixed-size lines and renumbers
 * lone carriers once all lines are in. Applying the group afterwards turns the slots into carrier
 * positions.
 */
#include "compiler/convert/knitcad/KnitcadOptions.h"

#include "compiler/convert/knitcad/KnitcadMarkers.h"
#include "compiler/convert/knitcad/KnitcadSections.h"

namespace compile {

namespace {

constexpr std::size_t BodyAt = 5;
constexpr std::array<std::uint8_t, 2> LineMark{0x03, 0x03};
constexpr std::uint8_t RepeatPairBase = 0x80;
constexpr std::uint8_t CarrierBase = 0x80;
constexpr std::uint8_t LeftSelector = 0x81;
constexpr std::size_t Triplets = 8;
// 27 bytes: the two mark bytes, the side selector and eight triplets.
constexpr std::size_t YarnLineBytes = LineMark.size() + 1 + 3 * Triplets;
// Option sub-kinds 102 to 105.
constexpr int FirstYarnStartKind = 102;

struct OptionMark {
    std::size_t position;
    std::uint8_t byte;
    int kind;
};

// Positions count from BodyAt, so a 128 in section byte 12 is position 7 and gives kind 102.
constexpr std::array<OptionMark, 15> OptionMarks{{
    {0, 0x80, 111},
    {1, 12, 107},
    {1, 24, 109},
    {1, 40, 108},
    {1, 136, 106},
    {2, 129, 112},
    {2, 130, 113},
    {2, 131, 199},
    {3, 136, 100},
    {4, 136, 101},
    {7, 128, 102},
    {7, 64, 103},
    {7, 32, 104},
    {7, 16, 105},
    {9, 128, 110},
}};
constexpr std::size_t OptionPositions = 13;

// 0x25 gives 25. Digits above 9 are not refused: 0x1A gives 20, and the largest result, 165, still
// fits the byte.
constexpr std::uint8_t bcd2(std::uint8_t b) {
    return static_cast<std::uint8_t>((b >> 4) * 10 + (b & 0x0F));
}

// The lowest position with a listed byte decides; a non-zero byte that the table does not list is
// passed over and the search goes on.
std::optional<int> optionKindOf(std::span<const std::uint8_t> section) {
    for (std::size_t position = 0; position < OptionPositions; ++position) {
        const std::size_t at = BodyAt + position;
        if (at >= section.size() || section[at] == 0) {
            continue;
        }
        for (const OptionMark& mark : OptionMarks) {
            if (mark.position == position && mark.byte == section[at]) {
                return mark.kind;
            }
        }
    }
    return std::nullopt;
}

bool isStartCarrier(int carrier) {
    return carrier == 0 || KnitcadCarrierCode(carrier).has_value();
}

// A left slot's single carrier belongs to the first group, a right slot's to
// the second.
void normalise(KnitcadYarnStartGroup::Pair& pair, bool left) {
    // Pairs with both carriers or neither stay as they are.
    if ((pair[0] == 0) == (pair[1] == 0)) {
        return;
    }
    std::uint8_t& carrier = pair[0] != 0 ? pair[0] : pair[1];
    // On the left {0, 13} becomes {0, 3}, on the right {5, 0} becomes {15, 0}; the carrier keeps
    // its place in the pair.
    if (left && carrier >= 11) {
        carrier = static_cast<std::uint8_t>(carrier - 10);
    } else if (!left && carrier >= 1 && carrier <= 8) {
        carrier = static_cast<std::uint8_t>(carrier + 10);
    }
}

}  // namespace

// Counts are written over the old ones without clearing the table, so an index the section does
// not name keeps its value.
void KnitcadRepeats::Decode(std::span<const std::uint8_t> section) {
    const std::size_t end = KnitcadEndOf(section).value_or(section.size());
    for (std::size_t at = BodyAt; at + 1 < end;) {
        if (KnitcadMatchAt(section, at, LineMark)) {
            at += LineMark.size();
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(section[at] - RepeatPairBase);
        // Bytes 0x81 to 0x9E name indexes 1 to 30. A smaller byte wraps to a huge index, which the
        // first test already excludes. The pair 0x83 0x12 sets count 3 to 12.
        if (section[at] > RepeatPairBase && index <= Entries) {
            m_counts[index] = bcd2(section[at + 1]);
        }
        at += 2;
    }
}

// The right side is applied last, so a carrier named on both sides ends at the right end; carriers
// in no slot keep their position.
void KnitcadYarnStartGroup::ApplyTo(KnitcadCarrierPositions& positions) const {
    for (const auto& [side, position] :
         {std::pair{&left, KnitcadRowLeftEnd}, std::pair{&right, KnitcadRowRightEnd}}) {
        for (const Pair& pair : *side) {
            for (const std::uint8_t carrier : pair) {
                if (const std::optional<int> code = KnitcadCarrierCode(carrier)) {
                    positions[*code] = position;
                }
            }
        }
    }
}

std::optional<std::size_t> KnitcadYarnStartGroupOf(std::span<const std::uint8_t> section) {
    const std::optional<int> kind = optionKindOf(section);
    if (!kind || *kind < FirstYarnStartKind ||
        *kind >= FirstYarnStartKind + static_cast<int>(KnitcadYarnStartGroups)) {
        return std::nullopt;
    }
    // Counts from 0: kind 102 gives 0 and kind 105 gives 3.
    return static_cast<std::size_t>(*kind - FirstYarnStartKind);
}

KnitcadStatus DecodeYarnStartGroup(std::span<const std::uint8_t> section,
                                   KnitcadYarnStartGroup& group, const KnitcadReport& report) {
    const std::size_t end = KnitcadEndOf(section).value_or(section.size());
    // The end marker also begins with 0x03 0x03, so line marks are searched only in this cut body.
    const std::span<const std::uint8_t> body = section.first(end);
    // A mark with fewer than 27 bytes left ends the reading without an error. The next search
    // starts behind the whole line, so its triplets are not searched for marks.
    for (std::optional<std::size_t> line = KnitcadFind(body, BodyAt, LineMark);
         line && body.size() - *line >= YarnLineBytes;
         line = KnitcadFind(body, *line + YarnLineBytes, LineMark)) {
        const std::size_t selectorAt = *line + LineMark.size();
        // Every selector other than 0x81 means the right side, and a later line for the same side
        // overwrites all eight slots.
        auto& side = body[selectorAt] == LeftSelector ? group.left : group.right;
        for (std::size_t k = 0; k < Triplets; ++k) {
            const std::size_t at = selectorAt + 1 + 3 * k;
            // The bytes 0x83 0x80 0x00 give the pair {3, 0}, which becomes {13, 0} on the right
            // side.
            const int first = body[at] - CarrierBase;
            const int second = body[at + 1] - CarrierBase;
            if (body[at + 2] != 0 || !isStartCarrier(first) || !isStartCarrier(second)) {
                report.Line(u"Error:Yarn Init Data Analysis error!"_qs);
                // Slots read before the bad triplet stay in the group, not yet renumbered.
                return KnitcadStatus::YarnStartError;
            }
            side[k] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
        }
    }
    for (KnitcadYarnStartGroup::Pair& pair : group.left) {
        normalise(pair, true);
    }
    for (KnitcadYarnStartGroup::Pair& pair : group.right) {
        normalise(pair, false);
    }
    return KnitcadStatus::Converted;
}

}  // namespace compile
