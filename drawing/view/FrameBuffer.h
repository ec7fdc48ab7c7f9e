#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

#include <algorithm>

namespace sketchkit {

// The pixels one paint composes before they go to the window: one buffer for
// every paint of a view, grown when a paint needs more.
class FrameBuffer {
public:
    // A 32-bit RGB frame of `size` over the buffer, valid until the next call;
    // null when memory runs out.
    QImage frame(QSize size) {
        if (m_pixels.width() < size.width() || m_pixels.height() < size.height()) {
            m_pixels = QImage(std::max(m_pixels.width(), size.width()),
                              std::max(m_pixels.height(), size.height()), QImage::Format_RGB32);
        }
        if (m_pixels.isNull()) {
            return {};
        }
        return {m_pixels.bits(), size.width(), size.height(), m_pixels.bytesPerLine(),
                QImage::Format_RGB32};
    }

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
