/*
 * Hit tests by path intersection: a line is first widened into a four-cornered band, which then
 * goes through the same test as a filled polygon.
 */
#include "drawing/objects/ObjectHits.h"

#include <QPainterPath>
#include <QPointF>

#include <cmath>

namespace sketchkit {
namespace {

QPolygonF band(QPoint from, QPoint to, int halfWidth) {
    // In floating point: points far apart overflow an int difference.
    const QPointF start(from);
    const QPointF end(to);
    const QPointF along = start - end;
    const double length = std::hypot(along.x(), along.y());
    // Two equal points have no direction, and the divisions by `length` below need one that is not
    // zero.
    if (length == 0) {
        const QPointF reach(halfWidth, halfWidth);
        return QPolygonF(QRectF(start - reach, start + reach));
    }
    // The segment's perpendicular, scaled to the half width: (0, 0) to (30, 40) with 5 gives ox -4
    // and oy -3, so the start's corners are (4, -3) and (-4, 3).
    const double ox = std::trunc(along.y() * halfWidth / length);
    const double oy = std::trunc(along.x() * halfWidth / length);
    return QPolygonF({QPointF(start.x() - ox, start.y() + oy),
                      QPointF(start.x() + ox, start.y() - oy), QPointF(end.x() + ox, end.y() - oy),
                      QPointF(end.x() - ox, end.y() + oy)});
}

}  // namespace

bool AreaTouches(const QPolygonF& polygon, Qt::FillRule rule, const QRectF& area) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    path.setFillRule(rule);
    return path.intersects(area);
}

bool LineBandTouches(QPoint from, QPoint to, int lineWidth, const QRectF& probe) {
    return AreaTouches(band(from, to, (lineWidth + 10) / 2), Qt::WindingFill, probe);
}

}  // namespace sketchkit
