#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QPoint>

#include <span>
#include <vector>

class QBrush;
class QPainter;

namespace sketchkit {

// The cells of outlines one cell wide, as an aliased one-pixel pen draws
// them, and mirror-symmetric as the shapes are whichever way they were
// drawn (Qt's thin-line rasteriser is neither).

// The outline of the cells from (left, top) to (right, bottom) inclusive,
// with corners rounded by quarter ellipses of radii `rx` and `ry`: 0 gives a
// rectangle, half the box an ellipse. Each column and each row takes the
// cells where the outline crosses it, so the outline has no gaps.
VEK_EXPORT std::vector<QPoint> RoundedOutlineCells(const platform::Rect& box, double rx, double ry);

// The edges of the closed polygon through `corners`, each cell of an edge
// nearest the exact line; a tie goes to the cell nearer the polygon's
// middle.
VEK_EXPORT std::vector<QPoint> PolygonOutlineCells(std::span<const QPoint> corners);

// Paints `cells` with `brush`.
VEK_EXPORT void FillCells(QPainter& painter, std::span<const QPoint> cells, const QBrush& brush);

}  // namespace sketchkit
