/*
 * Checks how rows are chosen by their function line values, taken out of four canvases together
 * and put back again. Compress reads the canvases and leaves them alone: it writes bitmaps with
 * their places into a result list and keeps the removed rows in a group. Apply has to copy that
 * list into the canvases before the next Compress or Revert, since both start from what the
 * canvases hold at that moment. Groups behave as a stack, so the newest compress is the first to
 * be reverted.
 */
#include "flatmachine/commands/CompressRows.h"
#include "flatmachine/tests/CommandPattern.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using vektest::textOfCanvas;
using vektest::TextRows;
using velmar::CompressGroups;
using velmar::CompressLine;
using velmar::CompressLines;
using velmar::RowSelection;
using namespace velmartest;

// The item the tests mark rows with, and its column.
constexpr std::uint32_t kMarkType = 3;
constexpr std::uint32_t kMarkGroup = 2;
// The column of the marking item, worked out once, so that the lines under test look at the same
// cells that SetItem writes for this type and group.
const int kMarkColumn = CommandPattern::Column(kMarkType, kMarkGroup);

// Fills the first line and leaves the others at their defaults, which select no row.
CompressLines OneLine(std::array<int, 5> values, bool except = false) {
    CompressLines lines;
    lines[0] = {.column = kMarkColumn, .except = except, .values = values};
    return lines;
}

bool CompressWhole(CompressGroups& groups, CommandPattern& pattern, const CompressLines& lines) {
    // Emptied first, so that the result holds the bitmaps of this call alone. The window runs from
    // row 0 to the height, the end not included.
    pattern.result.clear();
    return groups.Compress(pattern.Canvases(), lines, 0, pattern.knit.height(), pattern.result);
}

// Puts every bitmap of the result at its place, as the main window does.
void Apply(CommandPattern& pattern) {
    for (const stitchbed::BitmapInfoTag& record : pattern.result) {
        // A view type that is none of the three named ones is taken to be the function line.
        QImage& canvas = record.strViewType == kKnit       ? pattern.knit
                         : record.strViewType == kIntarsia ? pattern.intarsia
                         : record.strViewType == kJacquard ? pattern.jacquard
                                                           : pattern.funcLine;
        const QImage& cells = *record.pBitmap;
        ASSERT_EQ(cells.height(), record.rcPlace.height());
        for (int y = 0; y < cells.height(); ++y) {
            // Copies one byte per cell, starting at column 0 of the canvas row. Only the top of
            // the place is used, so a record with another left edge would land in the wrong
            // columns.
            std::memcpy(canvas.scanLine(record.rcPlace.top + y), cells.constScanLine(y),
                        static_cast<std::size_t>(cells.width()));
        }
    }
    // Dropped once copied, so that the next Revert starts with an empty result.
    pattern.result.clear();
}

TEST(CompressRowSelection, LinesSelectByTheirValuesAndExceptTurnsThemRound) {
    const struct {
        const char* name;
        CompressLine line;
        std::vector<int> selected;  // of the values 0, 3, 7, 255
    } cases[] = {
        {.name = "a value",
         .line = {.column = 5, .except = false, .values = {3, -1, -1, -1, -1}},
         .selected = {3}},
        {.name = "except a value",
         .line = {.column = 5, .except = true, .values = {-1, 3, -1, -1, -1}},
         .selected = {0, 7, 255}},
        {.name = "except with every box empty",
         .line = {.column = 5, .except = true, .values = {-1, -1, -1, -1, -1}},
         .selected = {0, 3, 7, 255}},
        {.name = "values outside 0 to 255",
         .line = {.column = 5, .except = false, .values = {256, -2, 1000, -1, -1}},
         .selected = {}},
        {.name = "no column",
         .line = {.column = -1, .except = true, .values = {-1, -1, -1, -1, -1}},
         .selected = {}},
        {.name = "a column beyond the line",
         .line = {.column = 40, .except = true, .values = {-1, -1, -1, -1, -1}},
         .selected = {}},
    };
    // Each case is tried on a row of ten cells in which only column 5 carries the value. The value
    // 256 would turn into 0 if it were cut to a byte and would then select the row holding 0; the
    // empty expectation rules that out. Column 40 lies past the ten cells and selects nothing,
    // even with except set.
    for (const auto& c : cases) {
        const RowSelection selection(CompressLines{c.line});
        std::vector<int> selected;
        for (const int value : {0, 3, 7, 255}) {
            std::array<std::uint8_t, 10> row{};
            row[5] = static_cast<std::uint8_t>(value);
            if (selection.Selects(row.data(), static_cast<int>(row.size()))) {
                selected.push_back(value);
            }
        }
        EXPECT_EQ(selected, c.selected) << c.name;
    }
    CompressLines two;
    two[1] = {.column = 2, .except = false, .values = {4, -1, -1, -1, -1}};
    two[3] = {.column = 3, .except = false, .values = {9, -1, -1, -1, -1}};
    const std::array<std::uint8_t, 4> row{0, 0, 0, 9};
    EXPECT_TRUE(RowSelection(two).Selects(row.data(), 4)) << "a later line selects the row";
}

TEST(CompressRows, NoLineConfiguredRemovesNothing) {
    CommandPattern pattern({"1", "2"});
    pattern.SetItem(1, kMarkType, kMarkGroup, 9);
    CompressGroups groups;
    EXPECT_FALSE(CompressWhole(groups, pattern, CompressLines{}));
    EXPECT_TRUE(pattern.result.empty());
    EXPECT_TRUE(groups.Empty());
}

// Rows from the top: 6 5 4 3 2 1; rows 1, 3 and 5 are marked, the end mark
// stands on row 4, so row 5 is never examined.
class CompressSixRows : public ::testing::Test {
protected:
    // The first digit of a row is its number counted from the bottom, so the text "400" stands at
    // y 2 and "100" at y 5.
    CompressSixRows() : pattern({"600", "500", "400", "300", "200", "100"}) {
        for (const int y : {1, 3, 5}) {
            pattern.SetItem(y, kMarkType, kMarkGroup, 9);
        }
        // Type 20, group 1 is the end mark. The search goes from the bottom up and stops at it,
        // which keeps the marked row at y 1 out of reach.
        pattern.SetItem(2, 20, 1, 1);
    }

    CommandPattern pattern;
    CompressGroups groups;
};

TEST_F(CompressSixRows, RowsAboveTheEndMarkStayButCloseUp) {
    pattern.intarsia.setPixel(1, 2, 7);  // data from row 2 down
    pattern.jacquard.setPixel(2, 4, 8);  // data from row 4 down
    // Takes out y 5 and y 3. The remaining rows sink to the bottom and two blank rows fill the
    // top, so the height does not change.
    ASSERT_TRUE(CompressWhole(groups, pattern, OneLine({9, -1, -1, -1, -1})));

    ASSERT_EQ(groups.Count(), 1u);
    // Rows are stored in the order they were found, from the bottom up: rows[0] is y 5 and rows[1]
    // is y 3.
    ASSERT_EQ(groups.Newest().rows.size(), 2u) << "the bottom row and row 3";
    const velmar::tagCompressData& group = groups.Newest();
    EXPECT_TRUE(group.KeptCells(group.rows[1], velmar::CompressJacquard).empty())
        << "row 3 lies above the jacquard data";
    EXPECT_EQ(group.KeptCells(group.rows[1], velmar::CompressIntarsia).size(), 2u);
    EXPECT_EQ(pattern.Text(kKnit), (TextRows{"0", "0", "6", "5", "4", "2"}))
        << "as wide as the knit data";
    EXPECT_EQ(pattern.Record(kKnit).rcPlace, (platform::Rect{0, 0, 1, 6}));
    // Each canvas is rebuilt from its own data top, with a blank top row per
    // removed row at or below it.
    EXPECT_EQ(pattern.Text(kIntarsia), (TextRows{"00", "00", "07", "00"}));
    EXPECT_EQ(pattern.Record(kIntarsia).rcPlace, (platform::Rect{0, 2, 2, 6}));
    EXPECT_EQ(pattern.Text(kJacquard), (TextRows{"000", "008"}));
    // Five values and not six, because the function line data starts at y 1. Rows 1, 2 and 4
    // remain below two blanks, which puts the end mark from y 2 fourth in the list.
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(pattern.Item(kMarkType, kMarkGroup), (std::vector<int>{0, 0, 9, 0, 0}))
        << "the row above the end mark keeps its mark";

    ASSERT_NO_FATAL_FAILURE(Apply(pattern));
    // After Apply the jacquard data starts at y 5. Putting two rows back lifts it by two, so the
    // record starts at 3.
    ASSERT_TRUE(groups.Revert(pattern.Canvases(), pattern.result));
    EXPECT_EQ(pattern.Record(kJacquard).rcPlace, (platform::Rect{0, 3, 3, 6}))
        << "from its data top, moved up by the two rows; row 3 kept no jacquard cells";
}

TEST_F(CompressSixRows, RowsOutsideTheWindowStay) {
    // The window holds y 4 and 5, so only the bottom row goes. Row 3 is marked as well but lies
    // above the window.
    ASSERT_TRUE(
        groups.Compress(pattern.Canvases(), OneLine({9, -1, -1, -1, -1}), 4, 6, pattern.result));
    EXPECT_EQ(pattern.Text(kKnit), (TextRows{"0", "6", "5", "4", "3", "2"}));
}

TEST_F(CompressSixRows, ThreeCompressesRevertInReverseOrder) {
    // Gives each compress its own value: 5 takes one row, 9 then takes the two marked rows below
    // the end mark, and 1 takes the row with the end mark itself, which has sunk to the bottom by
    // then.
    pattern.SetItem(4, kMarkType, kMarkGroup, 5);
    pattern.SetItem(2, kMarkType, kMarkGroup, 1);  // the bottom row once both are out
    pattern.intarsia.setPixel(2, 3, 4);
    pattern.jacquard.setPixel(0, 5, 2);
    std::vector<std::array<QImage, 4>> before;
    const auto compress = [&](int value) {
        // Deep copies, taken before the canvases change. Entry n is therefore the state that
        // reverting compress n has to bring back.
        before.push_back({pattern.knit.copy(), pattern.intarsia.copy(), pattern.jacquard.copy(),
                          pattern.funcLine.copy()});
        ASSERT_TRUE(CompressWhole(groups, pattern, OneLine({value, -1, -1, -1, -1}))) << value;
        ASSERT_NO_FATAL_FAILURE(Apply(pattern));
    };
    ASSERT_NO_FATAL_FAILURE(compress(5));
    ASSERT_NO_FATAL_FAILURE(compress(9));
    ASSERT_NO_FATAL_FAILURE(compress(1));
    EXPECT_EQ(groups.Count(), 3u);
    // Runs backwards because each group stores its rows for the canvas as it stood right after its
    // own compress.
    for (int revert = 2; revert >= 0; --revert) {
        ASSERT_TRUE(groups.Revert(pattern.Canvases(), pattern.result)) << revert;
        ASSERT_NO_FATAL_FAILURE(Apply(pattern));
        const std::array<QImage, 4>& expected = before[static_cast<std::size_t>(revert)];
        EXPECT_EQ(textOfCanvas(pattern.knit), textOfCanvas(expected[0])) << revert;
        EXPECT_EQ(textOfCanvas(pattern.intarsia), textOfCanvas(expected[1])) << revert;
        EXPECT_EQ(textOfCanvas(pattern.jacquard), textOfCanvas(expected[2])) << revert;
        for (int y = 0; y < pattern.funcLine.height(); ++y) {
            EXPECT_EQ(Cells(pattern.funcLine, y), Cells(expected[3], y)) << revert << " row " << y;
        }
    }
    EXPECT_TRUE(groups.Empty());
    EXPECT_FALSE(groups.Revert(pattern.Canvases(), pattern.result));
}

TEST_F(CompressSixRows, ARowRemovedWhereACanvasHadNoDataRevertsBlankThere) {
    ASSERT_TRUE(CompressWhole(groups, pattern, OneLine({9, -1, -1, -1, -1})));
    ASSERT_NO_FATAL_FAILURE(Apply(pattern));
    for (int y = 0; y < pattern.jacquard.height(); ++y) {
        // The jacquard canvas was empty when the rows were removed, so the group holds no jacquard
        // cells for them. Reverting opens blank rows at y 3 and 5 and pushes the two topmost drawn
        // rows out.
        pattern.jacquard.setPixel(0, y, 3);  // drawn after the compress
    }
    ASSERT_TRUE(groups.Revert(pattern.Canvases(), pattern.result));
    ASSERT_NO_FATAL_FAILURE(Apply(pattern));
    EXPECT_EQ(textOfCanvas(pattern.jacquard), (TextRows{"300", "300", "300", "000", "300", "000"}))
        << "the rows above move up, the two removed rows come back blank";
    EXPECT_EQ(textOfCanvas(pattern.knit), (TextRows{"600", "500", "400", "300", "200", "100"}));
}

TEST_F(CompressSixRows, AGroupOfAnotherHeightIsDropped) {
    ASSERT_TRUE(CompressWhole(groups, pattern, OneLine({9, -1, -1, -1, -1})));
    CommandPattern taller({"6", "5", "4", "3", "2", "1", "0"});
    // The group was made for six rows and this pattern has seven. The revert is refused and the
    // group discarded, so a later call cannot use it either.
    EXPECT_FALSE(groups.Revert(taller.Canvases(), taller.result));
    EXPECT_TRUE(taller.result.empty());
    EXPECT_TRUE(groups.Empty()) << "its rows would land in the wrong places";
}

}  // namespace
