/*
 * Describes pixel formats for the canvas conversions and presents Qt images as plain buffer
 * descriptions. RawPictureOf translates the Qt format through pixelFormatOf and borrows the
 * pixels, while FitsItsBuffer uses RowBytes to check that a picture's rows lie inside its bytes.
 * Whether the colours can be read is a separate question for ValidColor, so a picture that was
 * wrapped may still be refused.
 */
#include "utility/bitmap/PixelFormat.h"

namespace handykit {

bool ValidColor(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed4:
        case PixelFormat::Indexed8:
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565:
        case PixelFormat::Argb1555:
        case PixelFormat::Rgb24:
        case PixelFormat::Rgb32:
        case PixelFormat::Argb32:
        case PixelFormat::PremultipliedArgb32:
        case PixelFormat::Cmyk32:
            return true;
        // pixelFormatOf does return this format, so RawPictureOf wraps a 16-bit grey image that is
        // then refused here.
        case PixelFormat::Grey16:
            return false;
    }
    // Reached by numbers that match no enumerator, which a cast can produce.
    return false;
}

bool IsDirectColour(PixelFormat format) {
    return ValidColor(format) && format != PixelFormat::Indexed4 && format != PixelFormat::Indexed8;
}

std::optional<PixelFormat> pixelFormatOf(QImage::Format format) {
    switch (format) {
        case QImage::Format_Indexed8:
            return PixelFormat::Indexed8;
        case QImage::Format_Grayscale16:
            return PixelFormat::Grey16;
        case QImage::Format_RGB555:
            return PixelFormat::Rgb555;
        case QImage::Format_RGB16:
            return PixelFormat::Rgb565;
        case QImage::Format_BGR888:  // blue, green, red in memory
            return PixelFormat::Rgb24;
        case QImage::Format_RGB32:
            return PixelFormat::Rgb32;
        case QImage::Format_ARGB32:
            return PixelFormat::Argb32;
        case QImage::Format_ARGB32_Premultiplied:
            return PixelFormat::PremultipliedArgb32;
        default:
            return std::nullopt;
    }
}

qsizetype RowBytes(PixelFormat format, int width) {
    const qsizetype cells = width;
    switch (format) {
        case PixelFormat::Indexed4:
            // Two cells share a byte and an odd last cell takes a whole one: width 5 gives 3
            // bytes.
            return (cells + 1) / 2;
        case PixelFormat::Indexed8:
            return cells;
        case PixelFormat::Grey16:
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565:
        case PixelFormat::Argb1555:
            return cells * 2;
        case PixelFormat::Rgb24:
            return cells * 3;
        case PixelFormat::Rgb32:
        case PixelFormat::Argb32:
        case PixelFormat::PremultipliedArgb32:
        case PixelFormat::Cmyk32:
            break;
    }
    return cells * 4;
}

std::optional<RawPicture> RawPictureOf(const QImage& image) {
    const std::optional<PixelFormat> format = pixelFormatOf(image.format());
    if (image.isNull() || !format) {
        return std::nullopt;
    }
    // The span only points into the image's buffer, so the image must outlive it and stay
    // unmodified.
    return RawPicture{*format,
                      image.width(),
                      image.height(),
                      image.bytesPerLine(),
                      {image.constBits(), static_cast<std::size_t>(image.sizeInBytes())}};
}

bool FitsItsBuffer(const RawPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    const qsizetype row = RowBytes(picture.format, picture.width);
    // The last row may end without padding: Rgb24 at width 3, height 2 and stride 12 needs 12 + 9
    // = 21 bytes, not 24. A stride shorter than a row, negative ones included, fails first.
    return picture.stride >= row && picture.stride * (picture.height - 1) + row <=
                                        static_cast<qsizetype>(picture.bytes.size());
}

}  // namespace handykit
