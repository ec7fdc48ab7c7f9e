#pragma once

#include <QImage>

#include <cstdint>

namespace tarvex {

// The colour code of this system that a Shima bitmap's colour number stands
// for; numbers 128 to 255 stay themselves.
std::uint8_t ShimaColorCode(std::uint8_t number);
// Rewrites every pixel of an 8-bit picture through ShimaColorCode; other
// pictures stay as they are.
void TranslateShimaColors(QImage& picture);

}  // namespace tarvex
