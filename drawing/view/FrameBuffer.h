#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QRect>
#include <QRgb>

class QPainter;

namespace sketchkit {

// Whether the format keeps a pixel as one 32-bit QRgb: an opaque pixel reads
// and writes the same in each.
inline bool holdsQRgbPixels(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return true;
        default:
            return false;
    }
}

// The 32-bit RGB pixels of a part of a paint, and whether they are the
// device's own.
struct Frame {
    QImage pixels;
    // Written straight into the painter's device: nothing to copy.
    bool onDevice = false;
};

// Where one paint of a view composes its pixels before they show. A painter
// that draws onto a 32-bit image at one pixel per device pixel, moved by
// whole pixels at most (the window's backing store, as the widget painter
// draws), has its pixels written in place: a frame is a view of that image,
// and a paint copies no pixels a second time. Any other device gets frames
// of one buffer for every paint, grown when a paint needs more, and copied to
// the painter when shown.
class VEK_EXPORT FrameBuffer {
public:
    // The frame of `client` (the painter's logical pixels); null when memory
    // runs out. Valid until the next call.
    Frame frame(QPainter& painter, const QRect& client);
    // Puts the frame's pixels on the painter at `client`.
    static void show(QPainter& painter, const QRect& client, const Frame& frame);

private:
    QImage m_pixels;
};

// The rows of a 32-bit frame, whose rows are 4-byte aligned; found once, so
// that a column of pixels costs no look-up per pixel.
class FrameRows {
public:
    explicit FrameRows(QImage& frame) : m_bits(frame.bits()), m_stride(frame.bytesPerLine()) {}

    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(m_bits + m_stride * y); }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

}  // namespace sketchkit
