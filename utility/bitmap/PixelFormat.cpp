#include "utility/bitmap/PixelFormat.h"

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
        case PixelFormat::Grey16:
            return false;
    }
    return false;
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
