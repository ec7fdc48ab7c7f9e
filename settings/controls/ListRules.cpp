/*
 * Calculates cell colours, the next cell to edit and the size of a drop-down from plain numbers,
 * without keeping state.
 */
#include "settings/controls/ListRules.h"

#include "settings/controls/ColorRef.h"

#include <algorithm>

namespace prefsmith {
namespace {

constexpr int boldColumn = 2;
constexpr int firstBoldRow = 4;
constexpr int lastBoldRow = 8;
constexpr int dropDownRaise = 2;
constexpr int dropDownSpan = 12;  // field heights, the field's own included

}  // namespace

ListCellLook listCellLook(const ListLookOptions& options, int row, int column, bool sorted) {
    ListCellLook look;
    if (options.zebraRows) {
        const bool odd = row % 2 != 0;
        look.text = odd ? colorRef(0, 0, 0) : colorRef(128, 37, 0);
        // In a sorted column each colour component is 20 lower: 196, 238, 254 becomes 176, 218,
        // 234.
        if (sorted) {
            look.back = odd ? colorRef(176, 218, 234) : colorRef(233, 221, 229);
        } else {
            look.back = odd ? colorRef(196, 238, 254) : colorRef(253, 241, 249);
        }
    }
    look.bold =
        options.boldBlock && column == boldColumn && row >= firstBoldRow && row <= lastBoldRow;
    return look;
}

// The start cell itself is not tested. With 2 rows of 3 columns, going forwards from row 0, column
// 2 leads to row 1, column 0. The row check ends the search when no column has an editor.
std::optional<GridCell> nextEditorCell(GridCell start, bool backwards, int rows, int columns,
                                       const std::function<bool(int column)>& hasEditor) {
    const int stepBy = backwards ? -1 : 1;
    GridCell cell = start;
    for (;;) {
        cell.column += stepBy;
        if (cell.column >= columns) {
            cell = {.row = cell.row + 1, .column = 0};
        } else if (cell.column < 0) {
            cell = {.row = cell.row - 1, .column = columns - 1};
        }
        if (cell.row < 0 || cell.row >= rows || columns <= 0) {
            return std::nullopt;
        }
        if (hasEditor(cell.column)) {
            return cell;
        }
    }
}

QRect dropDownField(const QRect& cell) {
    QRect field = cell;
    // Only the top edge moves, so the field grows taller and its bottom stays.
    field.setTop(std::max(0, cell.top() - dropDownRaise));
    return field;
}

int dropDownLines(int fieldHeight, int lineHeight) {
    if (lineHeight <= 0) {
        return 1;
    }
    // The field takes one of the twelve heights: a height of 22 with lines of 20 gives 11 * 22 /
    // 20 = 12 lines.
    return std::max(1, (dropDownSpan - 1) * fieldHeight / lineHeight);
}

int rowAbove(int row, int rows) {
    return row <= 0 ? rows - 1 : row - 1;
}

int rowBelow(int row, int rows) {
    return row + 1 >= rows ? 0 : row + 1;
}

}  // namespace prefsmith
