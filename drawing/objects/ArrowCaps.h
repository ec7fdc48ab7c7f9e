#pragma once

#include "platform/support/Export.h"

#include <QPointF>
#include <QtGlobal>

class QPainter;
class QPen;

namespace sketchkit {

// The cap at one end of a line: 17 square, 18 round, 19 diamond, 20 arrow,
// 241 open arrow, 242 notched arrow; 16 and every other code none. `size`
// is the cells of one unit of the cap's shape.
struct LineCap {
    int code = 16;
    qreal size = 1;
};

// The line from `start` to `end` with its caps, painted with `pen`; each cap
// points away from the line and the line stops where its cap's base lies.
VEK_EXPORT void DrawCappedLine(QPainter& painter, QPointF start, QPointF end, LineCap startCap,
                               LineCap endCap, const QPen& pen);

}  // namespace sketchkit
