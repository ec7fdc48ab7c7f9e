#pragma once

#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// The size a thumbnail is fitted into: each side outside 32-64 asks for 64.
inline constexpr std::uint32_t HcdThumbnailMinSide = 32;
inline constexpr std::uint32_t HcdThumbnailMaxSide = 64;

// Makes `thumbnail` the preview of the knit image: a grid of the image's own
// palette indices, fitted into `requestedWidth` x `requestedHeight` with the
// proportions of the image's content, each cell the index of the content
// cell under its centre. The knit image is a grid of indices or the bytes of
// a BMP file with a palette. Nothing happens for an empty or compressed knit
// image; any failure leaves `thumbnail` empty.
VEK_EXPORT void BuildThumbnail(const tagDataBufferInfo& knitImage, std::uint32_t requestedWidth,
                               std::uint32_t requestedHeight, tagDataBufferInfo& thumbnail);

// Copies the first `count` characters of `text` (fewer when the text or the
// array is shorter) into `array`, with no terminator; the rest of the array
// stays as it was.
VEK_EXPORT void CopyTextToArray(std::span<char16_t> array, std::size_t count, const QString& text);

}  // namespace compile
