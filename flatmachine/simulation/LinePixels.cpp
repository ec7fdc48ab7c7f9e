#include "flatmachine/simulation/LinePixels.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace velmar {

namespace {

// The colour of a pen that draws as a painter draws a solid opaque line one
// pixel wide without antialiasing: every pixel from one end to the other,
// both ends included.
std::optional<QRgb> PlainColour(const QPen& pen) {
    if (pen.style() != Qt::SolidLine || pen.widthF() != 1.0 || pen.capStyle() != Qt::SquareCap ||
        pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255) {
        return std::nullopt;
    }
    return pen.color().rgba();
}

std::optional<QRgb> PlainColour(const QBrush& brush) {
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) {
        return std::nullopt;
    }
    return brush.color().rgba();
}

}  // namespace

LinePixels::LinePixels(QImage& picture, int top, int height, PixelWindow window)
    : m_picture(picture),
      m_top(top),
      m_height(height),
      m_window(window),
      m_clip(window.first, 0, window.width, height),
      m_bits(picture.bits()),
      m_stride(picture.bytesPerLine()) {}

LinePixels::~LinePixels() = default;

QPainter& LinePixels::Painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_picture);
        m_painter->translate(0, m_top);
        m_painter->setClipRect(0, 0, m_window.width, m_clip.height());
        m_painter->translate(-m_window.first, 0);
        m_painter->setBrush(Qt::NoBrush);
    }
    return *m_painter;
}

void LinePixels::Paint(const QRect& rect, QRgb colour) {
    const int left = std::max(rect.left(), m_window.first) - m_window.first;
    const int right = std::min(rect.right() + 1, m_window.end()) - m_window.first;
    const int top = std::max(rect.top(), 0);
    const int bottom = std::min(rect.bottom() + 1, m_height);
    if (left >= right || top >= bottom) {
        return;
    }
    std::uint8_t* row = m_bits + (m_top + top) * m_stride;
    if (right - left == 1) {
        // A line down the picture: one pixel a row, without a fill's set-up.
        for (int y = top; y < bottom; ++y, row += m_stride) {
            reinterpret_cast<QRgb*>(row)[left] = colour;
        }
        return;
    }
    // The first row is filled and copied down: a copy moves wider words than a fill of pixels.
    QRgb* const first = reinterpret_cast<QRgb*>(row) + left;
    std::fill(first, first + (right - left), colour);
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int y = top + 1; y < bottom; ++y) {
        row += m_stride;
        std::memcpy(reinterpret_cast<QRgb*>(row) + left, first, bytes);
    }
}

std::optional<QRgb> LinePixels::PlainColourOf(const QPen& pen) {
    if (&pen != m_lastPen) {
        m_lastPen = &pen;
        m_lastColour = PlainColour(pen);
    }
    return m_lastColour;
}

void LinePixels::Fill(const QRect& rect, const QBrush& brush) {
    if (const std::optional<QRgb> colour = PlainColour(brush)) {
        Paint(rect, *colour);
    } else {
        Painter().fillRect(rect, brush);
    }
}

void LinePixels::Line(const QLine& line, const QPen& pen) {
    const std::optional<QRgb> colour = PlainColourOf(pen);
    if (!colour || (line.x1() != line.x2() && line.y1() != line.y2())) {
        Painter().setPen(pen);
        Painter().drawLine(line);
        return;
    }
    Paint(QRect(QPoint(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2())),
                QPoint(std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2()))),
          *colour);
}

void LinePixels::Outline(const QRect& rect, const QPen& pen) {
    // The outline of a rect that is not empty runs along the pixels from
    // left to left + width and from top to top + height; where it is cut by
    // the picture's edge, a painter leaves out pixels of its own choosing.
    const QRect covered = rect.adjusted(0, 0, 1, 1);
    const std::optional<QRgb> colour = PlainColourOf(pen);
    if (!colour || rect.isEmpty() || !m_clip.contains(covered)) {
        Painter().setPen(pen);
        Painter().drawRect(rect);
        return;
    }
    Paint(QRect(covered.topLeft(), QPoint(covered.right(), covered.top())), *colour);
    Paint(QRect(covered.bottomLeft(), covered.bottomRight()), *colour);
    Paint(QRect(covered.topLeft(), covered.bottomLeft()), *colour);
    Paint(QRect(covered.topRight(), covered.bottomRight()), *colour);
}

void LinePixels::Stamp(QPoint at, const IconStamp& stamp) {
    if (stamp.Image().isNull()) {
        return;
    }
    if (!stamp.IsPlain()) {
        Painter().drawImage(at, stamp.Image());
        return;
    }
    const QPoint shift(m_window.first, -m_top);
    stamp.Draw(m_bits, m_stride, at - shift, m_clip.translated(-shift));
}

}  // namespace velmar
