#include "flatmachine/simulation/IconStamp.h"

#include <algorithm>

namespace velmar {

namespace {

// A premultiplied picture is left out: a painter adds the colour of a clear
// pixel that still holds one.
bool IsThirtyTwoBit(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

}  // namespace

IconStamp::IconStamp(const QImage& image)
    : m_image(&image),
      m_plain(!image.isNull() && IsThirtyTwoBit(image.format())),
      m_opaque(image.format() == QImage::Format_RGB32) {
    if (!m_plain) {
        return;
    }
    m_bits = image.constBits();
    m_stride = image.bytesPerLine();
    const int width = image.width();
    m_spans.resize(static_cast<std::size_t>(image.height()));
    m_top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            // An opaque format's pixels are all opaque, whatever their alpha byte holds.
            const int alpha = m_opaque ? 255 : qAlpha(row[x]);
            if (alpha != 0 && alpha != 255) {
                m_plain = false;
                m_spans.clear();
                return;
            }
            if (alpha != 0) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last >= 0) {
            m_spans[static_cast<std::size_t>(y)] = {static_cast<std::int16_t>(first),
                                                    static_cast<std::int16_t>(last + 1)};
            m_top = std::min(m_top, y);
            m_bottom = y + 1;
        }
    }
}

void IconStamp::Draw(std::uint8_t* rows, qsizetype stride, QPoint at, const QRect& clip) const {
    const int left = clip.left() - at.x();
    const int right = clip.right() + 1 - at.x();
    if (right <= 0 || left >= m_image->width()) {
        return;
    }
    const int top = std::max(m_top, clip.top() - at.y());
    const int bottom = std::min(m_bottom, clip.bottom() + 1 - at.y());
    for (int y = top; y < bottom; ++y) {
        const Span& span = m_spans[static_cast<std::size_t>(y)];
        const int begin = std::max<int>(span.begin, left);
        const int end = std::min<int>(span.end, right);
        if (begin >= end) {
            continue;
        }
        const auto* source = reinterpret_cast<const QRgb*>(m_bits + y * m_stride);
        auto* target = reinterpret_cast<QRgb*>(rows + (at.y() + y) * stride) + at.x();
        if (m_opaque) {
            std::copy(source + begin, source + end, target + begin);
            continue;
        }
        // Opaque pixels have the top bit of their alpha set, clear ones not:
        // a mask from that bit picks one pixel or the other without a branch.
        for (int x = begin; x < end; ++x) {
            const QRgb pixel = source[x];
            const QRgb mask = 0u - (pixel >> 31);
            target[x] = (pixel & mask) | (target[x] & ~mask);
        }
    }
}

}  // namespace velmar
