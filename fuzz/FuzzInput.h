#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vekfuzz {

// The fuzzer's input as a byte array that shares it: no copy, valid while
// the input is.
inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

// The next piece of `input` behind its 16-bit little-endian length, as far as
// it goes; `input` moves past it.
inline std::vector<std::uint8_t> takePiece(std::span<const std::uint8_t>& input) {
    if (input.size() < 2) {
        input = {};
        return {};
    }
    const std::size_t claimed = std::size_t{input[0]} | std::size_t{input[1]} << 8;
    const std::size_t length = std::min(claimed, input.size() - 2);
    std::vector<std::uint8_t> piece(input.begin() + 2,
                                    input.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    input = input.subspan(2 + length);
    return piece;
}

}  // namespace vekfuzz
