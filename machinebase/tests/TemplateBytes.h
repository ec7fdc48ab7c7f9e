#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace templatetest {

// Bytes of a template file spelled out field by field, independent of the
// archive writer: little-endian numbers and wide strings with a one-byte length.
struct LayoutBytes {
    QByteArray bytes;

    LayoutBytes& u8(std::uint8_t value) {
        bytes.append(static_cast<char>(value));
        return *this;
    }
    LayoutBytes& u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<std::uint8_t>(value >> shift));
        }
        return *this;
    }
    LayoutBytes& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    LayoutBytes& text(const QString& value) {
        u8(0xFF).u8(0xFE).u8(0xFF).u8(static_cast<std::uint8_t>(value.size()));
        for (const QChar unit : value) {
            u8(static_cast<std::uint8_t>(unit.unicode() & 0xFF));
            u8(static_cast<std::uint8_t>(unit.unicode() >> 8));
        }
        return *this;
    }
    LayoutBytes& raw(const QByteArray& value) {
        bytes.append(value);
        return *this;
    }
    LayoutBytes& zeros(int count) { return raw(QByteArray(count, '\0')); }
};

}  // namespace templatetest
