#pragma once

#include "platform/support/Export.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <map>
#include <optional>
#include <vector>

// The geometry of a pattern bitmap shown in a tooltip cell by cell: the
// window's size, where its grid lines run, which cells carry their colour
// index as a label and in which font size, and where the window goes so that
// it stays on the work area. Kept apart from the window so it can be checked
// without one.
namespace prefsmith::bitmaptip {

// Room around the cells: a 2-pixel margin, the grid's closing line and the frame.
inline constexpr int kBorder = 6;
// The cells begin 2 pixels in from the window's corner.
inline constexpr int kCellOrigin = 2;

// The window of a `cells`-sized bitmap at `scale` pixels per cell.
VEK_EXPORT QSize windowSize(QSize cells, int scale);

// The grid runs along every cell edge, the outer ones included.
struct GridLines {
    std::vector<int> rowsY;
    std::vector<int> columnsX;
};
VEK_EXPORT GridLines gridLines(QSize cells, int scale);

// The label font's point size at `scale`; none below 10 pixels, where a
// number would not fit its cell.
VEK_EXPORT std::optional<int> labelPointSize(int scale);

// A cell's label: its index in decimal, white or black by the colour map
// (palette index to flag, non-zero for white). Index 0 (blank) and indices
// the map does not list carry none.
struct CellLabel {
    int index;
    bool white;
};
VEK_EXPORT std::optional<CellLabel> cellLabel(int index, const std::map<int, int>& colours);

// The label's top-left corner, centred in the cell at (`column`, `row`).
VEK_EXPORT QPointF labelPosition(int column, int row, int scale, QSizeF label);

// Where a `size` window that the tooltip put at `proposed` goes instead,
// so that it stays on `workArea`: above the cursor when it runs off the
// bottom (also left of the cursor when it then runs off the right edge),
// else pushed left to end one pixel inside. None keeps `proposed`.
VEK_EXPORT std::optional<QPoint> placement(QPoint proposed, QSize size, QPoint cursor,
                                           int cursorHeight, const QRect& workArea);

}  // namespace prefsmith::bitmaptip
