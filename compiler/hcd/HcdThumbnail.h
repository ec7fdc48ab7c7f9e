#pragma once

#include "compiler/parts/PartBuffers.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// The size a thumbnail is fitted into: each side outside 32-64 asks for 64.
inline constexpr std::uint32_t HcdThumbnailMinSide = 32;
inline constexpr std::uint32_t HcdThumbnailMaxSide = 64;

// Makes `thumbnail` the preview of the knit image: a grid of palette indices
// of the knit image's own palette, fitted into `requestedWidth` x
// `requestedHeight` with the proportions of the image's content. The knit
// image is a grid of indices whose colours `palette` holds as 32-bit ARGB
// values (none: grey levels), or the bytes of a BMP file. Nothing happens for
// an empty or compressed knit image; any failure leaves `thumbnail` empty.
VEK_EXPORT void BuildThumbnail(const tagDataBufferInfo& knitImage, const tagDataBufferInfo& palette,
                               std::uint32_t requestedWidth, std::uint32_t requestedHeight,
                               tagDataBufferInfo& thumbnail);

// Copies the first `count` characters of `text` (fewer when the text or the
// array is shorter) into `array`, with no terminator; the rest of the array
// stays as it was.
VEK_EXPORT void CopyTextToArray(std::span<char16_t> array, std::size_t count, const QString& text);

}  // namespace compile
