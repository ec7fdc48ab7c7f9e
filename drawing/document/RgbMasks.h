#pragma once

#include <QRgb>

namespace sketchkit {

// The alpha bits of an opaque colour, and the colour bits without alpha.
inline constexpr QRgb kOpaque = 0xFF000000;
inline constexpr QRgb kRgbMask = 0x00FFFFFF;

}  // namespace sketchkit
