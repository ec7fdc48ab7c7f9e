#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include <emmintrin.h>

// Runs of one byte value, as rows of cells, needles and codes hold them:
// rows of plain knitting are long runs of one colour, which the loops that
// depend on the value alone take a run at a time. Header only, so that the
// compile program uses it without linking a library of ours.
namespace platform {

// The first place from `from` on (at least `period`) whose byte differs from
// the byte `period` before it: where a repeat of `period` bytes stops, or the
// size of `bytes`. Compared 32 bytes at a time while the repeat goes on, then
// 16 at a time to find where it stops.
inline std::size_t repeatEnd(std::span<const std::uint8_t> bytes, std::size_t from,
                             std::size_t period) {
    const auto sameAt = [&](std::size_t at) {
        const auto load = [&](std::size_t place) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + place));
        };
        return _mm_cmpeq_epi8(load(at), load(at - period));
    };
    constexpr int AllSame = 0xFFFF;
    std::size_t at = from;
    for (; at + 32 <= bytes.size(); at += 32) {
        if (_mm_movemask_epi8(_mm_and_si128(sameAt(at), sameAt(at + 16))) != AllSame) {
            break;
        }
    }
    for (; at + 16 <= bytes.size(); at += 16) {
        if (const int same = _mm_movemask_epi8(sameAt(at)); same != AllSame) {
            return at + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(same)));
        }
    }
    while (at < bytes.size() && bytes[at] == bytes[at - period]) {
        ++at;
    }
    return at;
}

// One past the last byte of the run of one value that starts at `from`
// (below the size of `bytes`). Compared with the run's value 128 bytes at a
// time while the run goes on, so that a run across a row of plain knitting
// costs few steps, then 64 and 16 at a time to find where it stops.
inline std::size_t runEnd(std::span<const std::uint8_t> bytes, std::size_t from) {
    const std::uint8_t value = bytes[from];
    const __m128i values = _mm_set1_epi8(static_cast<char>(value));
    const auto sameAt = [&](std::size_t at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at)),
                              values);
    };
    // Lanes of the 64 bytes from `at` that all hold the value.
    const auto same64At = [&](std::size_t at) {
        return _mm_and_si128(_mm_and_si128(sameAt(at), sameAt(at + 16)),
                             _mm_and_si128(sameAt(at + 32), sameAt(at + 48)));
    };
    constexpr int AllSame = 0xFFFF;
    std::size_t at = from + 1;
    for (; at + 128 <= bytes.size(); at += 128) {
        if (_mm_movemask_epi8(_mm_and_si128(same64At(at), same64At(at + 64))) != AllSame) {
            break;
        }
    }
    for (; at + 64 <= bytes.size(); at += 64) {
        if (_mm_movemask_epi8(same64At(at)) != AllSame) {
            break;
        }
    }
    for (; at + 16 <= bytes.size(); at += 16) {
        if (const int same = _mm_movemask_epi8(sameAt(at)); same != AllSame) {
            return at + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(same)));
        }
    }
    // The last bytes as the 16 that end the span, when the run starts no
    // later: those before `at` are of the run already.
    if (at < bytes.size() && bytes.size() >= from + 16) {
        const std::size_t last = bytes.size() - 16;
        const int same = _mm_movemask_epi8(sameAt(last));
        return same == AllSame
                   ? bytes.size()
                   : last + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(same)));
    }
    while (at < bytes.size() && bytes[at] == value) {
        ++at;
    }
    return at;
}

// Calls visit(value, from, to) for each run of one value in `bytes`, in
// order, `to` one past its last byte. Where runs start is found 64 bytes at
// a time, by comparing each byte with the one before it, so that a short
// run costs a few instructions and a long one a compare per 16 bytes.
template <typename Visit>
void forEachRun(std::span<const std::uint8_t> bytes, Visit visit) {
    if (bytes.empty()) {
        return;
    }
    const std::uint8_t* const data = bytes.data();
    // Bit i: the byte at `at + i` starts a run, of the 16 from `at` (at least 1).
    const auto startsAt = [data](std::size_t at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 1));
        return std::uint64_t{
            static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(here, before)))};
    };
    std::size_t start = 0;
    const auto visitStarts = [&](std::size_t at, std::uint64_t starts) {
        for (; starts != 0; starts &= starts - 1) {
            const std::size_t next = at + static_cast<std::size_t>(std::countr_zero(starts));
            visit(data[start], start, next);
            start = next;
        }
    };
    std::size_t at = 1;
    for (; at + 64 <= bytes.size(); at += 64) {
        visitStarts(at, startsAt(at) | startsAt(at + 16) << 16 | startsAt(at + 32) << 32 |
                            startsAt(at + 48) << 48);
    }
    for (; at + 16 <= bytes.size(); at += 16) {
        visitStarts(at, startsAt(at));
    }
    for (; at < bytes.size(); ++at) {
        if (data[at] != data[at - 1]) {
            visit(data[start], start, at);
            start = at;
        }
    }
    visit(data[start], start, bytes.size());
}

// The first place from `from` on whose byte is `value`, or the size of
// `bytes`.
inline std::size_t findByte(std::span<const std::uint8_t> bytes, std::size_t from,
                            std::uint8_t value) {
    if (from >= bytes.size()) {
        return bytes.size();
    }
    const void* found = std::memchr(bytes.data() + from, value, bytes.size() - from);
    return found == nullptr
               ? bytes.size()
               : static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
}

// Whether any byte is not 0, compared 64 bytes at a time.
inline bool anyNonZero(std::span<const std::uint8_t> bytes) {
    return !bytes.empty() && (bytes.front() != 0 || runEnd(bytes, 0) < bytes.size());
}

// One past the byte at `from` (below the size of `bytes`), or past the whole
// run of its value when the run is long (eight bytes or more): a walk that
// steps so takes short runs a byte at a time and long ones 64 bytes at a
// time.
inline std::size_t stepOver(std::span<const std::uint8_t> bytes, std::size_t from) {
    constexpr std::size_t kLong = 8;
    if (from + kLong > bytes.size()) {
        return from + 1;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + from, kLong);
    return word == bytes[from] * std::uint64_t{0x0101010101010101} ? runEnd(bytes, from) : from + 1;
}

// Where the run of one value that ends just before `to` (above 0) starts:
// runEnd from the other end, 64 bytes at a time while the run goes on, then
// 16 at a time to find where it starts.
inline std::size_t runStart(std::span<const std::uint8_t> bytes, std::size_t to) {
    const std::uint8_t value = bytes[to - 1];
    const __m128i values = _mm_set1_epi8(static_cast<char>(value));
    // The 16 bytes before `at`, compared with the run's value.
    const auto sameBefore = [&](std::size_t at) {
        return _mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at - 16)), values);
    };
    constexpr int AllSame = 0xFFFF;
    std::size_t at = to - 1;
    for (; at >= 64; at -= 64) {
        const __m128i same = _mm_and_si128(_mm_and_si128(sameBefore(at), sameBefore(at - 16)),
                                           _mm_and_si128(sameBefore(at - 32), sameBefore(at - 48)));
        if (_mm_movemask_epi8(same) != AllSame) {
            break;
        }
    }
    for (; at >= 16; at -= 16) {
        const int same = _mm_movemask_epi8(sameBefore(at));
        if (same != AllSame) {
            return at - static_cast<std::size_t>(std::countl_one(static_cast<std::uint16_t>(same)));
        }
    }
    while (at > 0 && bytes[at - 1] == value) {
        --at;
    }
    return at;
}

// One before `to` (above 0), or the start of the run of its value that ends
// just before `to` when that run is long (eight bytes or more): stepOver for
// a walk from the other end.
inline std::size_t stepBack(std::span<const std::uint8_t> bytes, std::size_t to) {
    constexpr std::size_t kLong = 8;
    if (to < kLong) {
        return to - 1;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + to - kLong, kLong);
    return word == bytes[to - 1] * std::uint64_t{0x0101010101010101} ? runStart(bytes, to) : to - 1;
}

// Calls take(value, at) once for each value other than 0 that `bytes` holds,
// in the order in which they first stand, `at` the first place of it. take
// sets the value to 0 wherever it stands from `at` on: a row holds few
// values, and each is then taken in one pass over the row.
template <typename Take>
void takeEachValue(std::span<std::uint8_t> bytes, Take take) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] == 0) {
            at = runEnd(bytes, at);
        } else {
            take(bytes[at], at);
        }
    }
}

// Fills `bytes` from `from + period` up to `end` with the `period` bytes at
// `from`, over and over: what a loop of `bytes[i] = bytes[i - period]`
// leaves, in copies that double.
inline void repeatForward(std::span<std::uint8_t> bytes, std::size_t from, std::size_t period,
                          std::size_t end) {
    for (std::size_t filled = period; from + filled < end;) {
        const std::size_t copied = std::min(filled, end - from - filled);
        std::memcpy(bytes.data() + from + filled, bytes.data() + from, copied);
        filled += copied;
    }
}

// The entries of `table` for all of `bytes`, ORed. A byte like the one eight
// before it adds nothing, so runs and repeats of up to eight bytes are
// compared 32 bytes at a time; the run of one value the bytes start with,
// all of them in a row of plain knitting, 64 at a time.
inline std::uint8_t entriesOr(std::span<const std::uint8_t> bytes,
                              const std::array<std::uint8_t, 256>& table) {
    if (bytes.empty()) {
        return 0;
    }
    constexpr std::size_t kPeriod = 8;
    std::uint8_t entries = table[bytes.front()];
    for (std::size_t at = runEnd(bytes, 0); at < bytes.size();
         at = repeatEnd(bytes, at + kPeriod, kPeriod)) {
        for (const std::uint8_t byte : bytes.subspan(at, std::min(kPeriod, bytes.size() - at))) {
            entries |= table[byte];
        }
    }
    return entries;
}

}  // namespace platform
