#pragma once

#include "platform/support/Export.h"

#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>

#include <span>

class QPainter;

namespace sketchkit {

// Objects are painted as the cells they become: at one pixel per cell with
// antialiasing off, a shape covers the cells whose corner point (x, y) lies
// inside it, left and top edges included. Qt samples a pixel at its middle
// instead, so geometry is moved by half a cell first; Qt rasterises in 1/64
// steps, and the missing 1/64 keeps an edge that falls exactly on a cell's
// point on the same side as above.
inline constexpr qreal kCellSampleShift = 0.5 - 1.0 / 64;

inline QPointF CellPoint(QPoint cell) {
    return {cell.x() + kCellSampleShift, cell.y() + kCellSampleShift};
}

// The pen of an object's lines: `width` in cells, `dashStyle` 0 solid,
// 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot (anything else solid), `dashCap`
// the ends of the dashes: 0 flat, 2 round, 3 triangle (drawn round).
VEK_EXPORT QPen MakeObjectPen(QRgb colour, int width, int dashStyle, int dashCap);

// A dot of `pen`: the square of cells as wide as the pen, centred on `cell`.
VEK_EXPORT void DrawDot(QPainter& painter, QPoint cell, const QPen& pen);

// Logs a drawing object's failure `text` at source `line`.
VEK_EXPORT void LogObjectError(int line, const QString& text);

// The polyline through the cell points of `line` with `pen`. Qt's one-pixel
// line rasteriser leaves out the last cell of a stroke drawn up or to the
// left in several segments, so a thin solid stroke also covers the cell of
// each of `points`, the cells of `line`.
VEK_EXPORT void StrokeThrough(QPainter& painter, std::span<const QPointF> line,
                              std::span<const QPoint> points, const QPen& pen);

}  // namespace sketchkit
