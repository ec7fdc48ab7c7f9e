#pragma once

#include "platform/archive/Archive.h"

#include <QRgb>

#include <cstdint>

namespace sketchkit {

// Writes the low byte of `value`, as the drawing objects store their small fields.
inline void writeByte(platform::ArchiveWriter& archive, int value) {
    archive.writeU8(static_cast<std::uint8_t>(value));
}

// A colour of a drawing object's archive form: alpha, red, green, blue.
inline void writeColour(platform::ArchiveWriter& archive, QRgb colour) {
    archive.writeU8(static_cast<std::uint8_t>(qAlpha(colour)));
    archive.writeU8(static_cast<std::uint8_t>(qRed(colour)));
    archive.writeU8(static_cast<std::uint8_t>(qGreen(colour)));
    archive.writeU8(static_cast<std::uint8_t>(qBlue(colour)));
}

inline QRgb readColour(platform::ArchiveReader& archive) {
    const int alpha = archive.readU8();
    const int red = archive.readU8();
    const int green = archive.readU8();
    const int blue = archive.readU8();
    return qRgba(red, green, blue, alpha);
}

}  // namespace sketchkit
