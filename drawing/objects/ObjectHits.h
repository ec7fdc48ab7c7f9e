#pragma once

#include "platform/support/Export.h"

#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <Qt>

namespace sketchkit {

// Whether the closed `polygon`, filled by `rule`, touches `area`.
VEK_EXPORT bool AreaTouches(const QPolygonF& polygon, Qt::FillRule rule, const QRectF& area);

// Whether `probe` touches the band that a line of `lineWidth` from `from` to
// `to` is hit in: (lineWidth + 10) / 2 cells to each side of the segment,
// the corners' offsets cut to whole cells. A segment of no length has the
// square of that half width round its point.
VEK_EXPORT bool LineBandTouches(QPoint from, QPoint to, int lineWidth, const QRectF& probe);

}  // namespace sketchkit
