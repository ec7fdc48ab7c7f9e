#pragma once

#include "platform/support/Rect.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmar {

// The PAT file of a canvas rectangle: the machine's picture of 4-bit cells.
using PatImage = std::vector<std::uint8_t>;

// A PAT picture is at least this many cells wide and high.
inline constexpr int kPatSmallestSide = 32;

// The PAT bytes of the cells `rect` of an 8-bit bitmap. A head row holds the
// width and the height (16-bit, little-endian) followed by zeros up to one
// row's length of (width + 1) / 2 bytes; then come the rows from the bottom
// one up, two cells a byte, the even column in the high nibble, so that a row
// of odd width ends in a low nibble of 0. Cells keep their low four bits.
// Nothing when `rect` does not lie inside the bitmap, leaves no room for the
// head (narrower than 7 cells) or does not fit the 16-bit sizes.
std::optional<PatImage> BuildPatImage(const QImage& bitmap, const platform::Rect& rect);

}  // namespace velmar
