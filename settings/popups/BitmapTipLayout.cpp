/*
 * Computes the tip's geometry with pure functions that keep no state. Sizes, grid lines and label
 * positions share one scale and one cell origin, so they line up only when the caller passes the
 * same scale to each.
 */
#include "settings/popups/BitmapTipLayout.h"

#include <algorithm>

namespace prefsmith::bitmaptip {

QSize windowSize(QSize cells, int scale) {
    return {cells.width() * scale + kBorder, cells.height() * scale + kBorder};
}

GridLines gridLines(QSize cells, int scale) {
    GridLines lines;
    // The inclusive bound adds the closing line: 3 rows at scale 10 give lines at 2, 12, 22 and
    // 32.
    for (int row = 0; row <= cells.height(); ++row) {
        lines.rowsY.push_back(row * scale + kCellOrigin);
    }
    for (int column = 0; column <= cells.width(); ++column) {
        lines.columnsX.push_back(column * scale + kCellOrigin);
    }
    return lines;
}

std::optional<int> labelPointSize(int scale) {
    if (scale < 10) {
        return std::nullopt;
    }
    if (scale < 13) {
        return 5;
    }
    if (scale < 17) {
        return 6;
    }
    if (scale < 22) {
        return 7;
    }
    if (scale < 28) {
        return 8;
    }
    return 9;
}

std::optional<CellLabel> cellLabel(int index, const std::map<int, int>& colours) {
    if (index == 0) {
        return std::nullopt;
    }
    const auto found = colours.find(index);
    if (found == colours.end()) {
        return std::nullopt;
    }
    return CellLabel{index, found->second != 0};
}

QPointF labelPosition(int column, int row, int scale, QSizeF label) {
    // At scale 20, an 8-wide label in column 2 starts at 40 + 2 + 6 = 48.
    return {scale * column + kCellOrigin + (scale - label.width()) / 2.0,
            scale * row + kCellOrigin + (scale - label.height()) / 2.0};
}

std::optional<QPoint> placement(QPoint proposed, QSize size, QPoint cursor, int cursorHeight,
                                const QRect& workArea) {
    // QRect's right and bottom are the last pixel inside; the edge is one further.
    const int workRight = workArea.right() + 1;
    const int workBottom = workArea.bottom() + 1;
    QPoint place = proposed;
    bool moved = false;
    const int bottom =
        std::max(proposed.y() + size.height() + 2, cursor.y() + size.height() + cursorHeight);
    if (bottom > workBottom) {
        // With the cursor at y 1060, a height of 86 and a work area ending at 1080, the tip moves
        // up to 973.
        place.setY(cursor.y() - size.height() - 1);
        moved = true;
    }
    if (proposed.x() + size.width() + 2 > workRight) {
        // The vertical result decides this case, so the bottom check has to come first.
        place.setX(moved ? cursor.x() - size.width() - 1 : workRight - size.width() - 1);
        moved = true;
    }
    if (!moved) {
        return std::nullopt;
    }
    return place;
}

}  // namespace prefsmith::bitmaptip
