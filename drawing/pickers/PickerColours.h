#pragma once

#include <QRgb>

#include <cstdint>

namespace sketchkit {

// The pickers hold colours as 0x00BBGGRR; fills and drawing objects as ARGB.

// `colorRef` with the opacity `alpha` (0 to 255); "Automatic" is black.
constexpr QRgb ArgbOf(std::uint32_t colorRef, int alpha = 255) {
    return qRgba(static_cast<int>(colorRef & 0xFF), static_cast<int>(colorRef >> 8 & 0xFF),
                 static_cast<int>(colorRef >> 16 & 0xFF), alpha);
}

// The colour part of `argb`, without its opacity.
constexpr std::uint32_t ColorRefOf(QRgb argb) {
    return static_cast<std::uint32_t>(qRed(argb)) | static_cast<std::uint32_t>(qGreen(argb)) << 8 |
           static_cast<std::uint32_t>(qBlue(argb)) << 16;
}

}  // namespace sketchkit
