/*
 * Checks the lines gridLines yields for a cell range, a data rectangle, a big-grid size and an
 * origin side, with no view or painting involved. linesWith picks out one direction and pen as a
 * list of cells, and because vectors compare in order, the expectations also fix the ascending
 * order of the lines.
 */
#include "drawing/view/GridLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::Rect;
using sketchkit::GridLine;
using sketchkit::gridLines;
using sketchkit::GridPen;

// The cells of the lines of one direction that take `pen`.
std::vector<int> linesWith(const std::vector<GridLine>& lines, bool vertical, GridPen pen) {
    std::vector<int> cells;
    for (const GridLine& line : lines) {
        if (line.vertical == vertical && line.pen == pen) {
            cells.push_back(line.cell);
        }
    }
    return cells;
}

TEST(GridLines, BigGridRowsAreCountedFromTheOriginSide) {
    const Rect cells{0, 0, 30, 30};
    const Rect data{0, 0, 30, 25};
    const struct {
        const char* name;
        bool originIsTop;
        std::vector<int> bigRows;
    } cases[] = {
        {"origin at the top", true, {10, 20}},
        {"origin at the bottom", false, {5, 15}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<GridLine> lines = gridLines(cells, data, {10, 10}, test.originIsTop);
        EXPECT_EQ(linesWith(lines, false, GridPen::Big), test.bigRows);
        EXPECT_EQ(linesWith(lines, false, GridPen::Edge), std::vector<int>{25});
        // Columns count from column 0 either way; the data's right edge lies
        // at the canvas edge, where no line is drawn.
        EXPECT_EQ(linesWith(lines, true, GridPen::Big), (std::vector<int>{10, 20}));
        EXPECT_TRUE(linesWith(lines, true, GridPen::Edge).empty());
    }
}

TEST(GridLines, EdgesReplaceGridLinesAndNoLineLiesAlongRowOrColumnZero) {
    const std::vector<GridLine> lines = gridLines({0, 0, 25, 12}, {2, 0, 20, 12}, {10, 5}, true);
    // Column 20 is both a multiple of 10 and the data's right edge; the edge pen wins, so 20 is
    // missing from the big columns below.
    EXPECT_EQ(linesWith(lines, true, GridPen::Edge), (std::vector<int>{2, 20}));
    EXPECT_EQ(linesWith(lines, true, GridPen::Big), std::vector<int>{10});
    EXPECT_EQ(linesWith(lines, false, GridPen::Big), (std::vector<int>{5, 10}));
    EXPECT_EQ(lines.front(), (GridLine{true, 1, GridPen::Small}));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const GridLine& line) { return line.cell == 0; }),
              0);
    // One line per cell boundary: columns 1 to 24 and rows 1 to 11.
    EXPECT_EQ(lines.size(), 24U + 11U);
    // A big grid of 0 draws no big lines.
    const std::vector<GridLine> small = gridLines({5, 5, 25, 25}, {0, 0, 30, 30}, {0, 0}, false);
    EXPECT_TRUE(linesWith(small, true, GridPen::Big).empty());
    EXPECT_TRUE(linesWith(small, false, GridPen::Big).empty());
    EXPECT_EQ(small.size(), 40U);
}

}  // namespace
