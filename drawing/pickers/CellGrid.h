#pragma once

#include "platform/support/Export.h"

#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QPainter;

namespace sketchkit {

// The width of the sunken edges round pickers and of the pop-ups' margins.
inline constexpr int kEdgeWidth = 2;

// The keys that move a highlight.
enum class Travel { Up, Down, Left, Right };

// The move of an arrow key; nothing for any other key.
VEK_EXPORT std::optional<Travel> TravelOfKey(int key);

// Cells of one size in rows of `columns`, `margin` pixels inside a window:
// the arrow grid, the line-style list (one column) and the hatch well.
struct VEK_EXPORT CellGrid {
    int count;
    int columns;
    QSize cell;
    int margin;

    int rows() const { return (count + columns - 1) / columns; }
    // The window that holds the grid and its margin.
    QSize size() const;
    QRect rect(int index) const;
    // The cell at `point`; -1 on the margin and the empty place after the
    // last cell.
    int at(QPoint point) const;
    // Where `move` leads from `index`: a row or a column on, past either end
    // round to the other (Down past the last row to cell 0, Up from the first
    // row to the last cell); from no cell (-1) Down and Right lead to the
    // first cell, Up and Left to the last.
    int travel(int index, Travel move) const;
};

// A cell's ground: the highlight colour for the chosen cell while the
// highlight is elsewhere, else the button face; a raised edge round the
// highlighted cell, a sunken one round the chosen one.
VEK_EXPORT void PaintGridCell(QPainter& painter, const QPalette& palette, const QRect& cell,
                              bool highlighted, bool chosen);

}  // namespace sketchkit
