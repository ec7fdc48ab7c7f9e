/*
 * Holds an 8-bit copy of a canvas, overwrites single cells or squares of it and paints any part
 * back at its own coordinates. Spans are half-open and clamped to the copy's size, so a square
 * wholly off the canvas shrinks to nothing. After the constructor has refused a canvas the image
 * stays null, 0 by 0, and the setters change nothing.
 */
#include "drawing/objects/StrokeCanvas.h"

#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

// `value` moved into [0, limit]; wide, so that a centre plus a reach of any
// setting cannot overflow.
int clampToSpan(std::int64_t value, int limit) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, limit));
}

}  // namespace

StrokeCanvas::StrokeCanvas(const platform::Rect& canvasRect, const QImage& canvas) {
    if (canvas.format() != QImage::Format_Indexed8 || canvasRect.isEmpty()) {
        return;
    }
    // Only the rectangle's size counts, not its position. Where it is larger than the image,
    // QImage::copy fills the surplus with index 0.
    m_cells = canvas.copy(0, 0, static_cast<int>(canvasRect.width()),
                          static_cast<int>(canvasRect.height()));
}

bool StrokeCanvas::SetCell(QPoint cell, std::uint8_t code) {
    if (!m_cells.valid(cell)) {
        return false;
    }
    m_cells.scanLine(cell.y())[cell.x()] = code;
    return true;
}

void StrokeCanvas::SetSquare(QPoint centre, int size, std::uint8_t code) {
    if (size < 1) {
        return;
    }
    // Size 3 at centre 10 gives left 8 and right 13, the five cells 8 to 12. With size at least 1,
    // left cannot pass right.
    const int left = clampToSpan(std::int64_t{centre.x()} - size + 1, m_cells.width());
    const int right = clampToSpan(std::int64_t{centre.x()} + size, m_cells.width());
    const int top = clampToSpan(std::int64_t{centre.y()} - size + 1, m_cells.height());
    const int bottom = clampToSpan(std::int64_t{centre.y()} + size, m_cells.height());
    for (int y = top; y < bottom; ++y) {
        std::fill(m_cells.scanLine(y) + left, m_cells.scanLine(y) + right, code);
    }
}

platform::Rect StrokeCanvas::BoxAround(QPoint centre, int reach) const {
    const platform::Rect box{clampToSpan(std::int64_t{centre.x()} - reach, m_cells.width()),
                             clampToSpan(std::int64_t{centre.y()} - reach, m_cells.height()),
                             clampToSpan(std::int64_t{centre.x()} + reach + 1, m_cells.width()),
                             clampToSpan(std::int64_t{centre.y()} + reach + 1, m_cells.height())};
    // A box clamped flat on one axis can keep coordinates on the other, so each empty result
    // becomes the same default rectangle.
    return box.isEmpty() ? platform::Rect{} : box;
}

void StrokeCanvas::Draw(QPainter& painter, const platform::Rect& area) const {
    if (m_cells.isNull() || area.isEmpty()) {
        return;
    }
    const QRect cells = area.toQRect();
    // Equal source and target rectangles mean no scaling.
    painter.drawImage(cells, m_cells, cells);
}

platform::Rect UniteArea(const platform::Rect& area, const platform::Rect& box) {
    if (box.isEmpty()) {
        return area;
    }
    if (area.isEmpty()) {
        return box;
    }
    return {std::min(area.left, box.left), std::min(area.top, box.top),
            std::max(area.right, box.right), std::max(area.bottom, box.bottom)};
}

}  // namespace sketchkit
