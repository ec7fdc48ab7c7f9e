#pragma once

#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace compile {

// The first and last needle, inclusive, of a run of a row.
struct NeedleSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::uint32_t Width() const { return last - first + 1; }
    bool Overlaps(const NeedleSpan& other) const {
        return first <= other.last && other.first <= last;
    }
};

// From the first to the last needle of `colours` that `counts`; none when
// no needle does.
template <typename Counts>
std::optional<NeedleSpan> FindNeedleSpan(std::span<const std::uint8_t> colours, Counts counts) {
    const auto first = std::find_if(colours.begin(), colours.end(), counts);
    if (first == colours.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if(colours.rbegin(), colours.rend(), counts);
    return NeedleSpan{static_cast<std::uint32_t>(first - colours.begin()),
                      static_cast<std::uint32_t>(colours.rend() - last - 1)};
}

// From the first to the last needle of `colours` with a colour (not 0); none
// when no needle has one. The runs of 0 at either end are passed 16 needles
// at a time.
inline std::optional<NeedleSpan> FindColouredSpan(std::span<const std::uint8_t> colours) {
    if (colours.empty()) {
        return std::nullopt;
    }
    const std::size_t first = colours.front() != 0 ? 0 : platform::runEnd(colours, 0);
    if (first == colours.size()) {
        return std::nullopt;
    }
    const std::size_t end =
        colours.back() != 0 ? colours.size() : platform::runStart(colours, colours.size());
    return NeedleSpan{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - 1)};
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
