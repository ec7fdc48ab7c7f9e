#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The PAT part: a header row holding the u16 width and u16 height
// (little-endian, the rest 0), then one row per pattern row, needle 2k in
// the high half-byte of byte k and needle 2k + 1 in the low one.
namespace compile::stoll {

// A row is at least as long as the header needs, so a narrow pattern keeps
// zero needles behind its own.
inline constexpr std::size_t PatMinRowBytes = 4;

// The widest pattern whose trimmed width, twice its row bytes, the header
// still holds.
inline constexpr int MaxPatWidth = 0xFFFE;

// The bytes of a row of a pattern `width` needles wide.
VEK_EXPORT std::size_t PatRowBytes(int width);

struct PatImageShape {
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
};

// The shape that the header of `image` gives; none when the image is not
// as long as its header and rows or wider than MaxPatWidth.
VEK_EXPORT std::optional<PatImageShape> ReadPatShape(std::span<const std::uint8_t> image);

// Writes the header of a pattern of `width` needles and `height` rows into
// an image of at least PatMinRowBytes.
VEK_EXPORT void WritePatHeader(std::span<std::uint8_t> image, int width, int height);

// Cuts the rows to the bytes that rows 7 and up use (at least
// PatMinRowBytes), the width then twice that. An image that is not whole
// stays as it is.
VEK_EXPORT void TrimPatWidth(std::vector<std::uint8_t>& image);

}  // namespace compile::stoll
