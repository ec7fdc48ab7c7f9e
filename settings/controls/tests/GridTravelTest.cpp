/*
 * Checks travelGrid, which searches from a start cell in one direction for the next editable cell,
 * and gridColorPair, which picks colours by index. The grid is given as two counts and a callback,
 * so no widget is needed.
 */
#include "settings/controls/GridTravel.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using prefsmith::GridCell;
using prefsmith::GridMove;

TEST(GridTravel, MovesToTheNextEditableCellAndWraps) {
    struct Case {
        const char* name;
        GridCell start;
        GridMove move;
        std::set<std::pair<int, int>> editable;  // of a 3 x 3 grid
        std::optional<GridCell> next;
    };
    // Left and Right run on through the neighbouring rows, so Right from the last cell passes {0,
    // 0} and finds {0, 1}. Up and Down stay in their column, which is why {1, 1} is not found
    // below {0, 0}. The start does not count as its own next cell.
    const Case cases[] = {
        {"right along the row", {0, 0}, GridMove::Right, {{0, 2}}, GridCell{0, 2}},
        {"right past the last column", {0, 2}, GridMove::Right, {{1, 0}}, GridCell{1, 0}},
        {"right past the last row", {2, 2}, GridMove::Right, {{0, 1}}, GridCell{0, 1}},
        {"left before column 0", {1, 0}, GridMove::Left, {{0, 2}}, GridCell{0, 2}},
        {"left before row 0", {0, 0}, GridMove::Left, {{2, 1}}, GridCell{2, 1}},
        {"up from row 0", {0, 1}, GridMove::Up, {{2, 1}}, GridCell{2, 1}},
        {"up skips a cell that is not editable", {0, 1}, GridMove::Up, {{1, 1}}, GridCell{1, 1}},
        {"down past the last row", {2, 0}, GridMove::Down, {{0, 0}, {1, 1}}, GridCell{0, 0}},
        {"only the start is editable", {1, 1}, GridMove::Right, {{1, 1}}, std::nullopt},
        {"down keeps the column", {0, 0}, GridMove::Down, {{1, 1}}, std::nullopt},
        {"a start outside the grid", {3, 0}, GridMove::Down, {{0, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int visited = 0;
        const auto editable = [&](GridCell cell) {
            ++visited;
            return c.editable.contains({cell.row, cell.column});
        };
        EXPECT_EQ(prefsmith::travelGrid(c.start, c.move, 3, 3, editable), c.next);
        // A 3 x 3 grid has nine cells, and eight without the start.
        EXPECT_LE(visited, 8);  // never more than one full pass
    }
}

TEST(GridTravel, ColourPairsRepeatEverySixIndices) {
    EXPECT_EQ(prefsmith::gridColorPair(0).text, 0x000000FFu);
    EXPECT_EQ(prefsmith::gridColorPair(0).back, 0x0080FFFFu);
    EXPECT_EQ(prefsmith::gridColorPair(6).back, prefsmith::gridColorPair(0).back);
    // Index 13 is 2 * 6 + 1, so it shows the pair of index 1.
    EXPECT_EQ(prefsmith::gridColorPair(13).back, 0x0087B8DEu);
    EXPECT_EQ(prefsmith::gridColorPair(5).back, 0x006BB7BDu);
}

}  // namespace
