/*
 * Checks the head of a working copy and cuts the copy into sections. The walk alternates between
 * two searches: nextStartOf finds a start marker, or the run of 0xFF bytes that ends the data, and
 * anchorOf finds the end marker from which the next search goes on. The walk rule changes only how
 * program sections are closed. Sections are views into the copy, so the copy must outlive them.
 */
#include "compiler/convert/knitcad/KnitcadSections.h"

#include "compiler/convert/knitcad/KnitcadMarkers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace compile {

namespace {

constexpr std::string_view HeadStart{"START\r"};
constexpr std::string_view HeadEnd{"END\r\r"};
// The terminating zero belongs to the text.
constexpr std::string_view Copyright{"Copyright SHIMA SEIKI KNICAD\0", 29};
constexpr std::size_t HeadLimit = 610;

// `kind` is either the value of a KnitcadSectionKind or a number that KnitcadSectionKindOf turns
// into Ignored.
struct CodeKind {
    std::uint8_t code;
    int kind;
};

// Several codes may share a kind, as 0xE1 and 0xC9 do. A code has to stand here even if its
// section is passed over, since a missing one yields no kind at all.
constexpr std::array<CodeKind, 24> CodeTable{{
    {0xF0, 0},  {0xE1, 1},  {0xC9, 1},  {0xE3, 2},  {0xD3, 3},  {0xF5, 4},  {0xE2, 5},  {0xE8, 6},
    {0xEA, 7},  {0xDA, 8},  {0xEB, 9},  {0xFD, 10}, {0xD7, 11}, {0xD6, 12}, {0xCE, 13}, {0xCF, 14},
    {0xCC, 15}, {0xFC, 16}, {0xD5, 17}, {0xEC, 18}, {0xCA, 20}, {0xCD, 21}, {0xB0, 99}, {0xB1, 98},
}};

constexpr std::array<std::uint8_t, 5> DataEnd{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The next start marker's zero may stand right behind the end marker.
constexpr std::size_t NextStartAfter = 3;
constexpr std::size_t ProgramEndSearchFrom = 4;

// Testing `at` against the size first keeps the subtraction from wrapping below zero.
bool textAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    if (at > bytes.size() || bytes.size() - at < text.size()) {
        return false;
    }
    return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// anchorAtZero needs zeroBefore: only then is the byte before the marker known to be a 00 inside
// the section.
struct EndRule {
    std::size_t searchFrom;  // from the section's start
    bool zeroBefore;         // the marker must follow a 00 byte
    bool anchorAtZero;       // the walk goes on from that 00 byte
};

// Every other section ends at its first end marker in every walk: its
// marker need not follow a 00 byte, and a rule that asks for one would walk
// past the sections behind it.
EndRule endRuleOf(KnitcadWalkRule rule, bool program) {
    if (!program) {
        return {0, false, false};
    }
    switch (rule) {
        case KnitcadWalkRule::FirstPass:
            return {ProgramEndSearchFrom, true, false};
        case KnitcadWalkRule::SecondPass:
            return {ProgramEndSearchFrom, false, false};
        case KnitcadWalkRule::ThirdPass:
        case KnitcadWalkRule::Check:
            return {ProgramEndSearchFrom, true, true};
    }
    return {ProgramEndSearchFrom, true, true};
}

// Where the walk goes on from behind the section that starts at `start`.
std::optional<std::size_t> anchorOf(std::span<const std::uint8_t> copy, std::size_t start,
                                    const EndRule& rule) {
    // Goes on one byte behind a rejected marker, so a match that overlaps it is still found.
    for (std::optional<std::size_t> at =
             KnitcadFind(copy, start + rule.searchFrom, KnitcadEndMarker);
         at; at = KnitcadFind(copy, *at + 1, KnitcadEndMarker)) {
        // The byte before the section's own start does not count as its zero, and the test also
        // avoids reading before the copy.
        const bool zero = *at > start && copy[*at - 1] == 0x00;
        if (!rule.zeroBefore || zero) {
            // With the 00 at 119 and the marker at 120, FirstPass goes on from 120 and ThirdPass
            // from 119, so their searches for the next start begin at 123 and 122.
            return rule.anchorAtZero ? *at - 1 : *at;
        }
    }
    return std::nullopt;
}

// The next start marker behind `from`; none when five 0xFF bytes end the
// data first.
std::optional<std::size_t> nextStartOf(std::span<const std::uint8_t> copy, std::size_t from,
                                       std::size_t& dataEnd) {
    const std::optional<std::size_t> start = KnitcadFind(copy, from, KnitcadStartMarker);
    // Searches only the bytes before the start marker, so a run of 0xFF inside a later section
    // does not end the walk here. `dataEnd` changes only when a run is found.
    const std::optional<std::size_t> end =
        KnitcadFind(copy.first(start.value_or(copy.size())), from, DataEnd);
    if (end) {
        dataEnd = *end;
        return std::nullopt;
    }
    return start;
}

}  // namespace

std::optional<KnitcadSectionKind> KnitcadSectionKindOf(std::uint8_t code) {
    const auto entry = std::find_if(CodeTable.begin(), CodeTable.end(),
                                    [code](const CodeKind& e) { return e.code == code; });
    if (entry == CodeTable.end()) {
        return std::nullopt;
    }
    switch (entry->kind) {
        case 0:
        case 1:
        case 4:
        case 6:
        case 15:
        case 98:
        case 99:
            // The cast relies on the case labels above being the enumerator values; a new kind
            // needs both.
            return static_cast<KnitcadSectionKind>(entry->kind);
        default:
            return KnitcadSectionKind::Ignored;
    }
}

bool IsKnitcadHead(std::span<const std::uint8_t> copy) {
    if (!textAt(copy, 0, HeadStart)) {
        return false;
    }
    const std::size_t limit = std::min(copy.size(), HeadLimit);
    for (std::size_t at = limit - std::min(limit, HeadEnd.size()) + 1; at-- > HeadStart.size();) {
        if (!textAt(copy, at, HeadEnd)) {
            continue;
        }
        std::size_t text = at + HeadEnd.size();
        while (text < limit && copy[text] == 0) {
            ++text;
        }
        return text < limit && textAt(copy, text, Copyright);
    }
    return false;
}

std::vector<KnitcadSection> KnitcadSectionsOf(std::span<const std::uint8_t> copy,
                                              KnitcadWalkRule rule) {
    std::vector<KnitcadSection> sections;
    std::size_t dataEnd = copy.size();
    std::optional<std::size_t> start = nextStartOf(copy, 0, dataEnd);
    // The code byte itself must lie before the end of the data, or the start marker opens no
    // section.
    while (start && *start + KnitcadCodeAt < dataEnd) {
        const std::uint8_t code = copy[*start + KnitcadCodeAt];
        const std::optional<std::size_t> anchor =
            anchorOf(copy, *start, endRuleOf(rule, code == KnitcadProgramCode));
        const std::optional<std::size_t> next =
            anchor ? nextStartOf(copy, *anchor + NextStartAfter, dataEnd) : std::nullopt;
        // Must come after nextStartOf, which may just have lowered `dataEnd`. Without an anchor
        // that search is skipped, and the section takes everything up to the end of the copy.
        const std::size_t end = next ? *next : dataEnd;
        sections.push_back({*start, code, copy.subspan(*start, end - *start)});
        start = next;
    }
    return sections;
}

// The result counts from the section's start. In a program section it may be a marker that the
// walk passed over.
std::optional<std::size_t> KnitcadEndOf(std::span<const std::uint8_t> section) {
    return KnitcadFind(section, 0, KnitcadEndMarker);
}

}  // namespace compile
