#pragma once

#include <QColor>

#include <cstdint>

// Colour-valued settings keys and the controls' colour tables hold a colour as
// 0x00BBGGRR; these two are the only place it meets Qt's colours.
namespace prefsmith {

constexpr std::uint32_t colorRef(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
           static_cast<std::uint32_t>(blue & 0xFF) << 16;
}

inline QColor toQColor(std::uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>(colorRef >> 8 & 0xFF),
                  static_cast<int>(colorRef >> 16 & 0xFF));
}

inline std::uint32_t fromQColor(const QColor& color) {
    return colorRef(color.red(), color.green(), color.blue());
}

}  // namespace prefsmith
