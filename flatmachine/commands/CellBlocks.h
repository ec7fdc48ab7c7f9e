#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight cells of a row read or written as one word, to skip or fill runs of
// cells eight at a time.
namespace velmar::cellblocks {

inline constexpr int kBlock = 8;

inline std::uint64_t Block(const uchar* cells) {
    std::uint64_t block = 0;
    std::memcpy(&block, cells, sizeof block);
    return block;
}

// A high bit set in the byte of the first 0 cell of `block` (the higher
// bytes may show others); none without a 0 cell.
inline std::uint64_t EmptyCells(std::uint64_t block) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    return (block - kOnes) & ~block & kHighs;
}

// A high bit set in the byte of every 0 cell of `block`, and in no other.
inline std::uint64_t EveryEmptyCell(std::uint64_t block) {
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
    return ~(((block & kLows) + kLows) | block | kLows);
}

// The high bits of the eight bytes of `block` as the eight lowest bits, the
// first cell's the lowest: multiplied up, each lands in the top byte.
inline std::uint64_t HighBits(std::uint64_t block) {
    return ((block >> 7 & 0x0101010101010101) * 0x0102040810204080) >> 56;
}

// The filled (non-zero) cells among the first `count` (at most 64) from
// `cells` as bits, the first cell's the lowest; 16 cells at a time where
// the machine can, else eight.
inline std::uint64_t FilledBits(const uchar* cells, int count) {
    std::uint64_t bits = 0;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + x));
        const auto empty = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, zero)));
        bits |= std::uint64_t{~empty & 0xFFFFu} << x;
    }
#else
    for (; x + kBlock <= count; x += kBlock) {
        bits |= (~HighBits(EveryEmptyCell(Block(cells + x))) & 0xFF) << x;
    }
#endif
    for (; x < count; ++x) {
        bits |= std::uint64_t{cells[x] != 0 ? 1u : 0u} << x;
    }
    return bits;
}

// Where runs begin and go on among 64 cells, as bits, the first cell's the
// lowest: a run begins at a `starts` bit, and the run of the cell before
// goes on through a `continues` bit.
struct RunBits {
    std::uint64_t starts;
    std::uint64_t continues;
};

// Calls `take(start, end)` for each run from `left` to `right` (exclusive),
// from the left, that the bits of `chunk(base, count)` for the `count` (at
// most 64) cells from `base` mark: the runs are read off the bits with bit
// counts, not cell by cell.
template <typename Chunk, typename Take>
void ForEachRunOfBits(int left, int right, Chunk&& chunk, Take&& take) {
    constexpr int kChunk = 64;
    int start = -1;  // of the run that is open
    for (int base = left; base < right; base += kChunk) {
        const int count = std::min(kChunk, right - base);
        const RunBits bits = chunk(base, count);
        // The cells past `count` go on with no run, so that a run ends there.
        const std::uint64_t ends = ~bits.continues;
        for (int at = 0; at < count;) {
            const std::uint64_t ahead = (start < 0 ? bits.starts : ends) >> at;
            if (ahead == 0) {
                break;
            }
            at += std::countr_zero(ahead);
            if (start < 0) {
                start = base + at++;
            } else {
                take(start, base + at);
                start = -1;
            }
        }
    }
    if (start >= 0) {
        take(start, right);
    }
}

// Calls `take(start, end)` for each maximal run of filled cells of `cells`
// from `left` to `right` (exclusive), from the left.
template <typename Take>
void ForEachFilledRun(const uchar* cells, int left, int right, Take&& take) {
    // A filled cell begins a run unless one is open, and goes on with it.
    ForEachRunOfBits(
        left, right,
        [cells](int base, int count) {
            const std::uint64_t filled = FilledBits(cells + base, count);
            return RunBits{.starts = filled, .continues = filled};
        },
        take);
}

// Every cell of a block in `colour`.
inline constexpr std::uint64_t Filled(std::uint8_t colour) {
    return colour * std::uint64_t{0x0101010101010101};
}

// The first cell of `cells` from `x` on, before `end`, whose colour
// `colours` marks (with `marked`) or does not (without); `end` for none.
// The eight cells of a block are looked up before one test.
inline int NextMarked(const uchar* cells, int x, int end, const std::array<bool, 256>& colours,
                      bool marked) {
    for (; x + kBlock <= end; x += kBlock) {
        bool met = false;
        for (int k = 0; k < kBlock; ++k) {
            met |= colours[cells[x + k]] == marked;
        }
        if (met) {
            break;
        }
    }
    while (x < end && colours[cells[x]] != marked) {
        ++x;
    }
    return x;
}

// True when two neighbouring cells of the `count` from `cells` both hold
// `colour`.
inline bool HasNeighbours(const uchar* cells, int count, std::uint8_t colour) {
    const std::uint64_t filled = Filled(colour);
    int x = 0;
    // Each cell of a block with the cell to its right, the last one's in the
    // next block.
    for (; x + kBlock < count; x += kBlock) {
        const std::uint64_t here = EveryEmptyCell(Block(cells + x) ^ filled);
        const std::uint64_t right = EveryEmptyCell(Block(cells + x + 1) ^ filled);
        if ((here & right) != 0) {
            return true;
        }
    }
    for (; x + 1 < count; ++x) {
        if (cells[x] == colour && cells[x + 1] == colour) {
            return true;
        }
    }
    return false;
}

// Sets `count` cells from `cells` on to `colour`, eight at a time: most
// runs are short, and a call of memset for each costs more than its work.
inline void FillCells(uchar* cells, std::size_t count, std::uint8_t colour) {
    const std::uint64_t word = Filled(colour);
    for (; count >= kBlock; count -= kBlock, cells += kBlock) {
        std::memcpy(cells, &word, kBlock);
    }
    if ((count & 4) != 0) {
        std::memcpy(cells, &word, 4);
        cells += 4;
    }
    if ((count & 2) != 0) {
        std::memcpy(cells, &word, 2);
        cells += 2;
    }
    if ((count & 1) != 0) {
        *cells = colour;
    }
}

}  // namespace velmar::cellblocks
