#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

// Rows of one byte a needle (colours, pass marks, racking codes), read the
// way every builder and arrangement reads them: a needle outside the row
// holds 0.
namespace pellok::needlerow {

// Whether every test holds, each one taken whatever the others give, so that
// a loop over a row that asks it stays free of branches and vectorises.
template <typename... Tests>
constexpr bool AllHold(Tests... tests) {
    static_assert((std::is_same_v<Tests, bool> && ...));
    return (static_cast<unsigned>(tests) & ...) != 0;
}

inline std::size_t Needles(int width) {
    return static_cast<std::size_t>(std::max(width, 0));
}

// The first `width` bytes of `row`, 0 beyond its end.
inline std::vector<std::uint8_t> Padded(std::span<const std::uint8_t> row, int width) {
    std::vector<std::uint8_t> padded(Needles(width));
    std::copy_n(row.begin(), std::min(row.size(), padded.size()), padded.begin());
    return padded;
}

// Padded into `padded`, whose storage is kept from row to row.
inline void PadInto(std::span<const std::uint8_t> row, int width,
                    std::vector<std::uint8_t>& padded) {
    padded.resize(Needles(width));
    const std::size_t count = std::min(row.size(), padded.size());
    std::copy_n(row.begin(), count, padded.begin());
    std::fill(padded.begin() + static_cast<std::ptrdiff_t>(count), padded.end(), 0);
}

inline std::uint8_t At(std::span<const std::uint8_t> row, int needle) {
    return needle >= 0 && static_cast<std::size_t>(needle) < row.size()
               ? row[static_cast<std::size_t>(needle)]
               : std::uint8_t{0};
}

// Whether a byte of the row shares a bit with `bits`. Asked of whole rows
// several times a row, mostly of rows that hold none: 32 bytes at a time.
inline bool AnyHolds(std::span<const std::uint8_t> row, std::uint8_t bits) {
    const std::uint64_t mask = 0x0101010101010101ULL * bits;
    std::size_t at = 0;
    for (std::uint64_t words[4]; at + sizeof words <= row.size(); at += sizeof words) {
        std::memcpy(words, row.data() + at, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & mask) != 0) {
            return true;
        }
    }
    for (; at + sizeof(std::uint64_t) <= row.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, row.data() + at, sizeof word);
        if ((word & mask) != 0) {
            return true;
        }
    }
    return std::any_of(row.begin() + static_cast<std::ptrdiff_t>(at), row.end(),
                       [bits](std::uint8_t byte) { return (byte & bits) != 0; });
}

inline bool AnyNonZero(std::span<const std::uint8_t> row) {
    return AnyHolds(row, 0xFF);
}

// The one value other than 0 that the row holds; 0 when it holds none or
// several. Without an early exit, so that the test vectorises.
inline std::uint8_t SoleColour(std::span<const std::uint8_t> row) {
    const auto first = std::ranges::find_if(row, [](std::uint8_t byte) { return byte != 0; });
    if (first == row.end()) {
        return 0;
    }
    const std::uint8_t sole = *first;
    std::uint8_t others = 0;
    for (const std::uint8_t byte : row) {
        others |= static_cast<std::uint8_t>((byte != 0) & (byte != sole));
    }
    return others == 0 ? sole : std::uint8_t{0};
}

// The place of `position` in a repeat of `period` (positive) needles or
// rows, counted so that positions before 0 wrap round too.
inline int Wrap(int position, int period) {
    const int rest = position % period;
    return rest < 0 ? rest + period : rest;
}

}  // namespace pellok::needlerow
