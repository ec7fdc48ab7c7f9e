#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Whether any needle of `colours` has a colour.
inline bool HasAnyColour(std::span<const std::uint8_t> colours) {
    return std::any_of(colours.begin(), colours.end(), [](std::uint8_t c) { return c != 0; });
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

// One past the last needle of the run of one value that starts at `from`,
// within `bytes`; compared eight needles at a time.
inline std::size_t EndOfRun(std::span<const std::uint8_t> bytes, std::size_t from) {
    static_assert(std::endian::native == std::endian::little);
    const std::uint8_t value = bytes[from];
    const std::uint64_t repeated = 0x0101010101010101ULL * value;
    std::size_t at = from + 1;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if (const std::uint64_t differs = word ^ repeated; differs != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(differs) / 8);
        }
    }
    while (at < bytes.size() && bytes[at] == value) {
        ++at;
    }
    return at;
}

}  // namespace compile
