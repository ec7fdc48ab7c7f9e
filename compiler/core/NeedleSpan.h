#pragma once

#include "platform/support/ByteRuns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

// The first and last needle, inclusive, of a run of a row.
struct NeedleSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::uint32_t Width() const { return last - first + 1; }
    // The needles of `row` the span covers.
    template <typename Byte>
    std::span<Byte> Of(std::span<Byte> row) const {
        return row.subspan(first, Width());
    }
    // The same needles counted `offset` further on.
    NeedleSpan MovedBy(std::uint32_t offset) const { return {first + offset, last + offset}; }
    bool Overlaps(const NeedleSpan& other) const {
        return first <= other.last && other.first <= last;
    }
};

// From the first to the last needle of `colours` that `counts`; none when
// no needle does. `counts` sees a colour alone, so a long run of one colour
// is passed at once from either end.
template <typename Counts>
std::optional<NeedleSpan> FindNeedleSpan(std::span<const std::uint8_t> colours, Counts counts) {
    std::size_t first = 0;
    while (first < colours.size() && !counts(colours[first])) {
        first = platform::stepOver(colours, first);
    }
    if (first == colours.size()) {
        return std::nullopt;
    }
    std::size_t end = colours.size();
    while (!counts(colours[end - 1])) {
        end = platform::stepBack(colours, end);
    }
    return NeedleSpan{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - 1)};
}

// From the first to the last needle of `colours` with a colour (not 0); none
// when no needle has one.
inline std::optional<NeedleSpan> FindColouredSpan(std::span<const std::uint8_t> colours) {
    return FindNeedleSpan(colours, [](std::uint8_t colour) { return colour != 0; });
}

// The OR of the entries of `table` for every needle of `row`, whose colours
// (not 0) run from the first to the last needle of `coloured`: the needles
// either side are passed at once.
inline std::uint8_t EntriesOrAround(std::span<const std::uint8_t> row,
                                    std::optional<NeedleSpan> coloured,
                                    const std::array<std::uint8_t, 256>& table) {
    if (!coloured) {
        return row.empty() ? 0 : table[0];
    }
    const std::uint8_t ofNoColour = coloured->Width() < row.size() ? table[0] : 0;
    return ofNoColour | platform::entriesOr(coloured->Of(row), table);
}

// A run of one colour along a row: needles `from` up to `to` (excluded).
struct ColourRun {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint8_t colour = 0;

    friend bool operator==(const ColourRun&, const ColourRun&) = default;
};

// The runs of `row` whose colour `keeps`, from the left, into `runs`, which
// keeps its room from row to row. A row of a few long runs, as an intarsia
// row or a yarn's area is, costs a compare per 64 needles.
template <typename Keeps>
void CollectColourRuns(std::span<const std::uint8_t> row, std::vector<ColourRun>& runs,
                       Keeps keeps) {
    runs.clear();
    for (std::size_t needle = 0; needle < row.size();) {
        const std::size_t end = platform::runEnd(row, needle);
        if (keeps(row[needle])) {
            runs.push_back({.from = static_cast<std::uint32_t>(needle),
                            .to = static_cast<std::uint32_t>(end),
                            .colour = row[needle]});
        }
        needle = end;
    }
}

// Whether any needle of `colours` has a colour.
inline bool HasAnyColour(std::span<const std::uint8_t> colours) {
    return platform::anyNonZero(colours);
}

// From the first to the last of the needles 0 to `needles` - 1 that
// `counts`, given the needle; none when no needle does.
template <typename Counts>
std::optional<NeedleSpan> FindNeedleSpanWhere(std::uint32_t needles, Counts counts) {
    std::uint32_t first = 0;
    while (first < needles && !counts(first)) {
        ++first;
    }
    if (first == needles) {
        return std::nullopt;
    }
    std::uint32_t last = needles - 1;
    while (!counts(last)) {
        --last;
    }
    return NeedleSpan{first, last};
}

}  // namespace compile
