#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Runs of one byte value, as rows of cells, needles and codes hold them:
// rows of plain knitting are long runs of one colour, which the loops that
// depend on the value alone take a run at a time. Header only, so that the
// compile program uses it without linking a library of ours.
namespace platform {

// One past the last byte of the run of one value that starts at `from`
// (below the size of `bytes`); compared eight bytes at a time.
inline std::size_t runEnd(std::span<const std::uint8_t> bytes, std::size_t from) {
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

}  // namespace platform
