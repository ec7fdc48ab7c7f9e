/*
 * Draws a straight line with a shape at either end. A cap code is looked up as a small outline in
 * cap units, the line is shortened or lengthened to meet that outline, and the outline is then
 * turned to the line's direction, scaled and painted over it. The line goes first, so the caps
 * cover its ends.
 */
#include "drawing/objects/ArrowCaps.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <optional>
#include <vector>

namespace sketchkit {
namespace {

// A cap's shape in its own units: x away from the line, y across it.
struct CapShape {
    std::vector<QPointF> points;
    bool ellipse = false;  // the ellipse in the points' box
    bool stroked = false;  // drawn with the pen, not filled
    // How far the line's end moves back into the cap, in cap units.
    qreal baseInset = 0;
};

std::optional<CapShape> capShape(int code) {
    switch (code) {
        // Fields left out keep their defaults: filled, no ellipse, and a line that runs right up
        // to its given end.
        case 17:
            return CapShape{.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        case 18:
            return CapShape{.points = {{-1, -1}, {1, 1}}, .ellipse = true};
        case 19:
            return CapShape{.points = {{-2, 0}, {0, -1}, {2, 0}, {0, 1}}};
        case 20:
            return CapShape{.points = {{-1, -1}, {1, 0}, {-1, 1}}};
        // The negative inset lengthens the line by one unit past its end, towards the tip at 2,
        // since an open outline would otherwise leave a gap there.
        case 241:
            return CapShape{
                .points = {{-2, -2}, {2, 0}, {-2, 2}}, .stroked = true, .baseInset = -1};
        // The notch lies at x = -1, so an inset of 1 stops the line exactly in it; with size 3
        // that is 3 cells before the end.
        case 242:
            return CapShape{.points = {{-1, 0}, {-2, 2}, {2, 0}, {-2, -2}}, .baseInset = 1};
        default:
            return std::nullopt;
    }
}

// The cap at `end` of a line coming from `from`.
void drawCap(QPainter& painter, QPointF from, QPointF end, const CapShape& shape, qreal size,
             const QPen& pen) {
    // Turns cap units into cells along and across the line. For a line from (0, 0) to (10, 0),
    // size 2 and code 20, the points become (8, -2), (12, 0) and (8, 2), so the tip reaches 2
    // cells past the end.
    const QLineF line(from, end);
    const QPointF along = line.unitVector().p2() - line.unitVector().p1();
    const QPointF across(-along.y(), along.x());
    QPolygonF placed;
    for (const QPointF point : shape.points) {
        placed.append(end + size * (point.x() * along + point.y() * across));
    }
    QPainterPath path;
    if (shape.ellipse) {
        path.addEllipse(QRectF(placed[0], placed[1]).normalized());
    } else if (shape.stroked) {
        path.addPolygon(placed);
    } else {
        path.addPolygon(placed);
        path.closeSubpath();
    }
    if (shape.stroked) {
        painter.strokePath(path, pen);
    } else {
        painter.fillPath(path, pen.brush());
    }
}

}  // namespace

void DrawCappedLine(QPainter& painter, QPointF start, QPointF end, LineCap startCap, LineCap endCap,
                    const QPen& pen) {
    const std::optional<CapShape> startShape = capShape(startCap.code);
    const std::optional<CapShape> endShape = capShape(endCap.code);
    QLineF line(start, end);
    const qreal length = line.length();
    // Without a length there is no direction to turn a cap to, and the division below would be by
    // zero.
    if (length == 0) {
        painter.setPen(pen);
        painter.drawLine(line);
        return;
    }
    const QPointF unit = (end - start) / length;
    QPointF lineStart = start;
    QPointF lineEnd = end;
    if (startShape) {
        lineStart += unit * startShape->baseInset * startCap.size;
    }
    if (endShape) {
        lineEnd -= unit * endShape->baseInset * endCap.size;
    }
    painter.setPen(pen);
    painter.drawLine(QLineF(lineStart, lineEnd));
    if (startShape) {
        // The ends are swapped so that the start cap faces away from the line too.
        drawCap(painter, end, start, *startShape, startCap.size, pen);
    }
    if (endShape) {
        drawCap(painter, start, end, *endShape, endCap.size, pen);
    }
}

}  // namespace sketchkit
