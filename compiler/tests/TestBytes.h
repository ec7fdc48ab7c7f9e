#pragma once

#include "compiler/records/PartBuffers.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

// Byte strings as the compile tests build and compare them.
using Bytes = std::vector<std::uint8_t>;

// The largest 32-bit size or index.
inline constexpr std::uint32_t MaxU32 = std::numeric_limits<std::uint32_t>::max();

// The bytes a part buffer holds.
inline Bytes HeldBytes(const compile::tagDataBufferInfo& buffer) {
    const auto bytes = buffer.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// `count` bytes from a generator seeded with `seed`, the same on every run.
inline Bytes RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

// `count` bytes counting up from `first`.
inline Bytes Numbered(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}
