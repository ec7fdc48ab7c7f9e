/*
 * Paints two-pixel edges, straight or elliptical, as four strokes whose colours come from
 * edgeColours in a fixed order. drawEdge3D builds its strokes from drawPolyline, which fills
 * rectangles and leaves the painter's pen and brush alone, while drawRoundEdge3D draws arcs and
 * has to save and restore them. Both paint the bottom-right strokes last, so these win where
 * strokes meet.
 */
#include "flatmachine/controls/Edge3D.h"

#include <QPainter>
#include <QPalette>

namespace velmar {
namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Qt's angles, in sixteenths of a degree, of the corner directions of an
// inscribed ellipse: its top-right corner lies at 45 degrees whatever the
// rectangle's proportions.
constexpr int kTopRightCorner = 45 * 16;
// Angles grow counter-clockwise, so half a turn from 45 degrees runs over the top left to 225, and
// the next half over the bottom right back to 45.
constexpr int kBottomLeftCorner = 225 * 16;
constexpr int kHalfTurn = 180 * 16;

}  // namespace

std::array<QColor, 4> edgeColours(EdgeLook look, const QPalette& palette) {
    const QColor highlight = palette.color(QPalette::Light);
    const QColor light = palette.color(QPalette::Midlight);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor darkShadow = palette.color(QPalette::Shadow);
    if (look == EdgeLook::Raised) {
        return {highlight, light, darkShadow, shadow};
    }
    // The raised list reversed, which moves the dark colours to the top left.
    return {shadow, darkShadow, light, highlight};
}

void drawPolyline(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points) {
    const QPoint* from = points.begin();
    for (const QPoint* to = from + 1; to < points.end(); from = to++) {
        if (*from == *to) {
            continue;
        }
        // Stops one pixel short: from (2, 5) to (6, 5) the signs are 1 and 0, last is (5, 5) and
        // four pixels are filled.
        const QPoint last = *to - QPoint(sign(to->x() - from->x()), sign(to->y() - from->y()));
        painter.fillRect(QRect(*from, last).normalized(), colour);
    }
}

void drawEdge3D(QPainter& painter, const QRect& rect, EdgeLook look, const QPalette& palette) {
    const std::array<QColor, 4> colours = edgeColours(look, palette);
    const int l = rect.left();
    const int t = rect.top();
    // One past the last column, unlike QRect::right(), since drawPolyline leaves out the end
    // point.
    const int r = rect.left() + rect.width();
    const int b = rect.top() + rect.height();
    drawPolyline(painter, colours[0], {{l, b - 1}, {l, t}, {r, t}});
    drawPolyline(painter, colours[1], {{l + 1, b - 1}, {l + 1, t + 1}, {r, t + 1}});
    drawPolyline(painter, colours[2], {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}});
    drawPolyline(painter, colours[3], {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t}});
}

void drawRoundEdge3D(QPainter& painter, const QRect& rect, EdgeLook look, const QPalette& palette) {
    const std::array<QColor, 4> colours = edgeColours(look, palette);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const auto arc = [&painter](const QColor& colour, const QRect& box, int start) {
        painter.setPen(colour);
        painter.drawArc(outlineOf(box), start, kHalfTurn);
    };
    arc(colours[0], rect, kTopRightCorner);
    arc(colours[1], inner, kTopRightCorner);
    arc(colours[2], rect, kBottomLeftCorner);
    arc(colours[3], inner, kBottomLeftCorner);
    painter.restore();
}

}  // namespace velmar
