#pragma once

#include <QtGlobal>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

inline bool NoneEmpty(std::uint64_t block) {
    return EmptyCells(block) == 0;
}

// The first cell of `cells` from `x` on, before `end`, that is non-zero
// (with `filled`) or zero (without); `end` for none.
inline int NextCell(const uchar* cells, int x, int end, bool filled) {
    for (; x + kBlock <= end; x += kBlock) {
        const std::uint64_t block = Block(cells + x);
        // The cells in memory order are the block's bytes from the lowest.
        const std::uint64_t met = filled ? block : EmptyCells(block);
        if (met != 0) {
            return x + std::countr_zero(met) / 8;
        }
    }
    while (x < end && (cells[x] != 0) != filled) {
        ++x;
    }
    return x;
}

// Sets `count` cells from `cells` on to `colour`, eight at a time: most
// runs are short, and a call of memset for each costs more than its work.
inline void FillCells(uchar* cells, std::size_t count, std::uint8_t colour) {
    const std::uint64_t word = colour * std::uint64_t{0x0101010101010101};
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
