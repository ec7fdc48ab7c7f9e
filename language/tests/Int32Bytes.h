#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>

// The bytes of `values` as the shortcut files store them: 32-bit, little-endian.
inline QByteArray int32s(std::initializer_list<std::int32_t> values) {
    QByteArray bytes;
    for (const std::int32_t value : values) {
        const auto word = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.append(static_cast<char>((word >> shift) & 0xFF));
        }
    }
    return bytes;
}
