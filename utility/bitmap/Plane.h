#pragma once

// Row access to one byte per pixel, shared by the canvas functions of this
// folder; not exported.

#include "platform/support/Rect.h"

#include <QImage>

#include <cstdint>

namespace handykit {

template <typename Byte>
struct Plane {
    Byte* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    Byte* row(int y) const { return bits + stride * y; }
    platform::Rect bounds() const { return {0, 0, width, height}; }
};

using ConstPlane = Plane<const std::uint8_t>;
using MutablePlane = Plane<std::uint8_t>;

inline bool isCanvas(const QImage& image) {
    return !image.isNull() && image.format() == QImage::Format_Indexed8;
}

// Only for canvases (isCanvas).
inline ConstPlane constPlaneOf(const QImage& canvas) {
    return {canvas.constBits(), canvas.bytesPerLine(), canvas.width(), canvas.height()};
}

// Only for canvases (isCanvas); detaches the canvas from its copies.
inline MutablePlane planeOf(QImage& canvas) {
    return {canvas.bits(), canvas.bytesPerLine(), canvas.width(), canvas.height()};
}

}  // namespace handykit
