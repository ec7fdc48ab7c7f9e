#pragma once

#include <QtGlobal>

#include <cstdint>
#include <cstring>

// Eight cells of a row read as one word, to skip runs of empty or filled
// cells eight at a time.
namespace velmar::cellblocks {

inline constexpr int kBlock = 8;

inline std::uint64_t Block(const uchar* cells) {
    std::uint64_t block = 0;
    std::memcpy(&block, cells, sizeof block);
    return block;
}

// Whether none of the eight cells of `block` is 0.
inline bool NoneEmpty(std::uint64_t block) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    return ((block - kOnes) & ~block & kHighs) == 0;
}

// The first cell of `cells` from `x` on, before `end`, that is non-zero
// (with `filled`) or zero (without); `end` for none.
inline int NextCell(const uchar* cells, int x, int end, bool filled) {
    while (x + kBlock <= end) {
        const std::uint64_t block = Block(cells + x);
        if (filled ? block != 0 : !NoneEmpty(block)) {
            break;
        }
        x += kBlock;
    }
    while (x < end && (cells[x] != 0) != filled) {
        ++x;
    }
    return x;
}

}  // namespace velmar::cellblocks
