/*
 * Does the arithmetic of a grid of equal cells: its window size, the cell at a point and the cell
 * a key leads to, with cells numbered row by row. It also paints a cell's ground and edges, and
 * holds no state beyond the grid's own measures.
 */
#include "drawing/pickers/CellGrid.h"

#include <qdrawutil.h>
#include <QPainter>

namespace sketchkit {

std::optional<Travel> TravelOfKey(int key) {
    switch (key) {
        case Qt::Key_Up:
            return Travel::Up;
        case Qt::Key_Down:
            return Travel::Down;
        case Qt::Key_Left:
            return Travel::Left;
        case Qt::Key_Right:
            return Travel::Right;
        default:
            return std::nullopt;
    }
}

QSize CellGrid::size() const {
    return {columns * cell.width() + 2 * margin, rows() * cell.height() + 2 * margin};
}

QRect CellGrid::rect(int index) const {
    return {(index % columns) * cell.width() + margin, (index / columns) * cell.height() + margin,
            cell.width(), cell.height()};
}

int CellGrid::at(QPoint point) const {
    const int x = point.x() - margin;
    const int y = point.y() - margin;
    // Division rounds towards zero, so a point just inside the left or top margin would otherwise
    // count as column or row 0.
    if (x < 0 || y < 0) {
        return -1;
    }
    const int column = x / cell.width();
    const int row = y / cell.height();
    const int index = row * columns + column;
    // Without the column test a point in the right margin could name the first cell of the next
    // row.
    return column < columns && row < rows() && index < count ? index : -1;
}

int CellGrid::travel(int index, Travel move) const {
    const int last = count - 1;
    if (index < 0) {
        return move == Travel::Down || move == Travel::Right ? 0 : last;
    }
    // With 6 cells in 3 columns, Down leads from 1 to 4 and from 4 to 0; Up leads from 2 to 5.
    switch (move) {
        case Travel::Down:
            return index + columns <= last ? index + columns : 0;
        case Travel::Up:
            return index - columns >= 0 ? index - columns : last;
        case Travel::Right:
            return index < last ? index + 1 : 0;
        case Travel::Left:
            return index > 0 ? index - 1 : last;
    }
    return index;
}

void PaintGridCell(QPainter& painter, const QPalette& palette, const QRect& cell, bool highlighted,
                   bool chosen) {
    painter.fillRect(cell,
                     palette.color(chosen && !highlighted ? QPalette::Light : QPalette::Button));
    if (highlighted) {
        qDrawShadePanel(&painter, cell, palette, false, 1);
    }
    // Drawn last, so a cell both highlighted and chosen shows the sunken edge.
    if (chosen) {
        qDrawShadePanel(&painter, cell, palette, true, 1);
    }
}

}  // namespace sketchkit
