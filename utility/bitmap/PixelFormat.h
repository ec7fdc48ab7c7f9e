#pragma once

#include "platform/support/Export.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace handykit {

// Pixel formats by the numbers that pictures of the suite's files and callers carry.
enum class PixelFormat : std::uint32_t {
    Indexed4 = 0x30402,
    Indexed8 = 0x30803,
    Grey16 = 0x101004,
    Rgb555 = 0x21005,
    Rgb565 = 0x21006,
    Argb1555 = 0x61007,
    Rgb24 = 0x21808,
    Rgb32 = 0x22009,
    Argb32 = 0x26200A,
    PremultipliedArgb32 = 0xE200B,
    Cmyk32 = 0x200F,
};

// True for the formats whose colours the canvas conversions can read.
VEK_EXPORT bool ValidColor(PixelFormat format);

// The formats ValidColor accepts that hold colours rather than indices.
VEK_EXPORT bool IsDirectColour(PixelFormat format);

// The format of a picture Qt holds; none for Qt formats without a counterpart.
VEK_EXPORT std::optional<PixelFormat> pixelFormatOf(QImage::Format format);

// Pixels in a buffer of our own, for the formats Qt has no image format for
// (4-bit indexed, ARGB 1555, CMYK). Rows are `stride` bytes apart.
struct RawPicture {
    PixelFormat format = PixelFormat::Indexed8;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    std::span<const std::uint8_t> bytes;
};

// A picture of our own in one of those formats, holding its pixels.
struct RawBitmap {
    PixelFormat format = PixelFormat::Argb1555;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    std::vector<std::uint8_t> bytes;

    RawPicture view() const { return {format, width, height, stride, bytes}; }
};

// The bytes one row of `width` pixels of `format` takes, padding aside.
VEK_EXPORT qsizetype RowBytes(PixelFormat format, int width);

// True when the picture has pixels and its size and stride stay inside its
// buffer.
VEK_EXPORT bool FitsItsBuffer(const RawPicture& picture);

// The pixels of `image` as a picture of our own, sharing its buffer; none for
// a null image or a Qt format without a counterpart.
VEK_EXPORT std::optional<RawPicture> RawPictureOf(const QImage& image);

}  // namespace handykit
