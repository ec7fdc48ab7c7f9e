/*
 * Finds the next cell a grid key should go to, and supplies the cell colour pairs. travelGrid
 * repeats step, a wrap-around move by one cell, until the caller's test accepts a cell or the walk
 * is back at the start.
 */
#include "settings/controls/GridTravel.h"

#include "settings/controls/ColorRef.h"

#include <array>

namespace prefsmith {
namespace {

// Right and Left run through the whole grid, while Up and Down stay in their column. With 3 rows
// and 4 columns, Right from row 2, column 3 wraps to row 0, column 0, and Left goes from there
// back again.
GridCell step(GridCell cell, GridMove move, int rows, int columns) {
    switch (move) {
        case GridMove::Right:
            if (++cell.column >= columns) {
                cell.column = 0;
                cell.row = cell.row + 1 >= rows ? 0 : cell.row + 1;
            }
            break;
        case GridMove::Left:
            if (--cell.column < 0) {
                cell.column = columns - 1;
                cell.row = cell.row - 1 < 0 ? rows - 1 : cell.row - 1;
            }
            break;
        case GridMove::Up:
            cell.row = cell.row - 1 < 0 ? rows - 1 : cell.row - 1;
            break;
        case GridMove::Down:
            cell.row = cell.row + 1 >= rows ? 0 : cell.row + 1;
            break;
    }
    return cell;
}

}  // namespace

std::optional<GridCell> travelGrid(GridCell start, GridMove move, int rows, int columns,
                                   const std::function<bool(GridCell)>& editable) {
    // From outside the grid no pass would come back to the start.
    if (start.row < 0 || start.row >= rows || start.column < 0 || start.column >= columns) {
        return std::nullopt;
    }
    // The start itself is not tested, so a grid of one cell gives none.
    for (GridCell cell = step(start, move, rows, columns); cell != start;
         cell = step(cell, move, rows, columns)) {
        if (editable(cell)) {
            return cell;
        }
    }
    return std::nullopt;
}

GridColorPair gridColorPair(unsigned index) {
    static constexpr std::array<GridColorPair, 6> pairs{{
        {colorRef(255, 0, 0), colorRef(255, 255, 128)},
        {colorRef(0, 0, 0), colorRef(222, 184, 135)},
        {colorRef(0, 0, 0), colorRef(95, 158, 160)},
        {colorRef(0, 0, 0), colorRef(233, 150, 122)},
        {colorRef(0, 0, 0), colorRef(169, 169, 169)},
        {colorRef(0, 0, 0), colorRef(189, 183, 107)},
    }};
    // Index 7 gives pair 1.
    return pairs[index % pairs.size()];
}

}  // namespace prefsmith
