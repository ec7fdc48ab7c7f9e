#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include <emmintrin.h>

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

// The first `width` bytes of `row`, 0 beyond its end: `row` itself when
// it is long enough, else padded into `padded`.
inline std::span<const std::uint8_t> FirstOrPadded(std::span<const std::uint8_t> row, int width,
                                                   std::vector<std::uint8_t>& padded) {
    if (row.size() >= Needles(width)) {
        return row.first(Needles(width));
    }
    PadInto(row, width, padded);
    return padded;
}

inline std::uint8_t At(std::span<const std::uint8_t> row, int needle) {
    return needle >= 0 && static_cast<std::size_t>(needle) < row.size()
               ? row[static_cast<std::size_t>(needle)]
               : std::uint8_t{0};
}

// Whether a byte of the row shares a bit with `bits`. Asked of whole rows
// several times a row, mostly of rows that hold none: 64 bytes a step.
inline bool AnyHolds(std::span<const std::uint8_t> row, std::uint8_t bits) {
    const __m128i mask = _mm_set1_epi8(static_cast<char>(bits));
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + at));
    };
    const auto holds = [&](__m128i bytes) {
        constexpr int NoneHold = 0xFFFF;
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, mask), _mm_setzero_si128())) !=
               NoneHold;
    };
    std::size_t at = 0;
    for (; at + 64 <= row.size(); at += 64) {
        if (holds(_mm_or_si128(_mm_or_si128(load(at), load(at + 16)),
                               _mm_or_si128(load(at + 32), load(at + 48))))) {
            return true;
        }
    }
    for (; at + 16 <= row.size(); at += 16) {
        if (holds(load(at))) {
            return true;
        }
    }
    // The last bytes of a longer row in one load that overlaps those before.
    if (at < row.size() && row.size() >= 16) {
        return holds(load(row.size() - 16));
    }
    return std::any_of(row.begin() + static_cast<std::ptrdiff_t>(at), row.end(),
                       [bits](std::uint8_t byte) { return (byte & bits) != 0; });
}

inline bool AnyNonZero(std::span<const std::uint8_t> row) {
    return AnyHolds(row, 0xFF);
}

// Whether a byte of the row is `value`.
inline bool Holds(std::span<const std::uint8_t> row, std::uint8_t value) {
    return !row.empty() && std::memchr(row.data(), value, row.size()) != nullptr;
}

// The one value other than 0 that the row holds; 0 when it holds none or
// several. The values' OR and, over the bytes other than 0, their AND
// agree only where those bytes are all one value: two reductions that
// vectorise, without a branch a byte.
inline std::uint8_t SoleColour(std::span<const std::uint8_t> row) {
    std::uint8_t any = 0;
    std::uint8_t all = 0xFF;
    for (const std::uint8_t byte : row) {
        any |= byte;
        all &= byte != 0 ? byte : std::uint8_t{0xFF};
    }
    return any == all ? any : std::uint8_t{0};
}

// The place of `position` in a repeat of `period` (positive) needles or
// rows, counted so that positions before 0 wrap round too.
inline int Wrap(int position, int period) {
    const int rest = position % period;
    return rest < 0 ? rest + period : rest;
}

}  // namespace pellok::needlerow
