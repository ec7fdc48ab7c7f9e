/*
 * Turns hexadecimal text into a byte array of fixed size for cipher tests.
 */
#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Bytes8 = std::array<std::uint8_t, 8>;
using Bytes16 = std::array<std::uint8_t, 16>;

// N bytes written as hexadecimal digits, as test vectors are published.
template <std::size_t N>
std::array<std::uint8_t, N> hexBytes(std::string_view hex) {
    const QByteArray bytes =
        QByteArray::fromHex(QByteArray(hex.data(), static_cast<qsizetype>(hex.size())));
    std::array<std::uint8_t, N> out{};
    // The shorter length wins: with N = 8, six decoded bytes leave two trailing zeros, and a ninth
    // byte is dropped without an error.
    for (std::size_t i = 0; i < N && i < static_cast<std::size_t>(bytes.size()); ++i) {
        out[i] = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(i)]);
    }
    return out;
}
