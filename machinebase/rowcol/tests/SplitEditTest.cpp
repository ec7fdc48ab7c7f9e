/*
 * Runs whole split edits on small canvases written as text, one character to a cell, and compares
 * what is placed: canvas index, rectangle and resulting cells. Three builders make the basic
 * edits, and the cases then set the flags they need. Together they cover the spacing of steps,
 * inserts and deletes by colour, local splits, function lines, clip fills, the refusal message and
 * rectangles with extreme corners. A few tests call the counting, offset and single-canvas methods
 * directly.
 */
#include "machinebase/tests/EditMachine.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using edittest::Cells;
using edittest::EditMachine;
using edittest::kIntMax;
using edittest::kIntMin;
using edittest::Placed;
using platform::Rect;
using stitchbed::SplitParamTag;

SplitParamTag rowInsert(int n, int p) {
    SplitParamTag split;
    split.rowFlag = 1;
    // The codes 32, 34, 36 and 37 are written as numbers because the constants in SplitEdit.cpp
    // sit in an unnamed namespace and cannot be reached from here.
    split.shape = 32;
    split.insertNumber = n;
    split.passNumber = p;
    return split;
}

SplitParamTag colInsert(int n, int p) {
    SplitParamTag split = rowInsert(n, p);
    // Flag and shape must change together. A column shape with the row flag still set is no valid
    // edit, which a later test relies on.
    split.rowFlag = 0;
    split.shape = 34;
    return split;
}

SplitParamTag rowDelete(int n, int p) {
    SplitParamTag split = rowInsert(n, p);
    split.shape = 36;
    return split;
}

// Five data rows over a canvas twelve high.
const Cells kFiveRowKnit = {"11", "22", "33", "44", "55", "00", "00", "00", "00", "00", "00", "00"};
// Width first, then height. The seven blank rows leave room for the largest growth used with it,
// six inserted rows.
const QSize kFiveRowKnitSize(2, 12);

TEST(SplitEdit, InsertsNRowsOrColumnsEveryPLinesOfTheRectangle) {
    SplitParamTag blank = rowInsert(1, 2);
    blank.blankFlag = 1;
    SplitParamTag growing = blank;
    // The insert number grows by one at each step, so the steps at 0, 3 and 7 add 1, 2 and 3 rows
    // and the five rows become 11.
    growing.incrementInsert = 1;
    SplitParamTag blankCols = colInsert(1, 2);
    blankCols.blankFlag = 1;
    // In the case that goes upwards, the region starts as rows 7 to 11 and grows by three rows to
    // start at 4; read from the bottom it shows a blank row, 55, 44, a blank row and so on. In the
    // column case the placed part is one row high, because the data, not the rectangle, sets the
    // extent across the edit.
    const struct {
        const char* name;
        bool originAtTop;
        Cells canvas;
        Rect rect;
        SplitParamTag split;
        Rect place;
        Cells cells;
    } cases[] = {
        {"blank rows at positions 0, 3 and 6",
         true,
         kFiveRowKnit,
         {0, 0, 2, 5},
         blank,
         {0, 0, 2, 8},
         {"00", "11", "22", "00", "33", "44", "00", "55"}},
        {"kept rows repeat the rows at the insertion points",
         true,
         kFiveRowKnit,
         {0, 0, 2, 5},
         rowInsert(1, 2),
         {0, 0, 2, 8},
         {"11", "11", "22", "33", "33", "44", "55", "55"}},
        {"growing insert number: 1, 2 and 3 rows",
         true,
         kFiveRowKnit,
         {0, 0, 2, 5},
         growing,
         {0, 0, 2, 11},
         {"00", "11", "22", "00", "00", "33", "44", "00", "00", "00", "55"}},
        {"upwards from the bottom",
         false,
         {"00", "00", "00", "00", "00", "00", "00", "11", "22", "33", "44", "55"},
         {0, 7, 2, 12},
         blank,
         {0, 4, 2, 12},
         {"11", "00", "22", "33", "00", "44", "55", "00"}},
        {"columns",
         true,
         {"123450000000", "000000000000"},
         {0, 0, 5, 2},
         blankCols,
         {0, 0, 8, 1},
         {"01203405"}},
    };
    for (const auto& edit : cases) {
        SCOPED_TRACE(edit.name);
        EditMachine machine(edit.originAtTop);
        machine.add(u"VIEW_TYPE_KNIT"_qs, edit.canvas);
        // The edit takes its parameters by non-const reference and may fill in positions, so each
        // case works on its own copy.
        SplitParamTag split = edit.split;
        const QSize size(static_cast<int>(edit.canvas.front().size()),
                         static_cast<int>(edit.canvas.size()));
        EXPECT_EQ(machine.split(edit.rect, split, size),
                  (std::vector<Placed>{{0, edit.place, edit.cells}}));
    }
}

TEST(SplitEdit, CountsTheInsertedLinesOfTheWholeRectangle) {
    SplitParamTag growing = rowInsert(1, 2);
    growing.incrementInsert = 1;
    SplitParamTag growingPass = rowInsert(1, 1);
    growingPass.incrementPass = 1;
    SplitParamTag colour = rowInsert(2, 9);
    colour.insertByColor = 1;
    colour.incrementInsert = 1;
    // Three colour lines with an insert number growing from 2 give 2 + 3 + 4 = 9. Neither the 1 by
    // 1 rectangle nor the pass number of 9 matters in this mode.
    colour.positions = {4, 7, 9};
    const struct {
        const char* name;
        Rect rect;
        SplitParamTag split;
        int inserted;
    } cases[] = {
        {"n 1, p 2, 5 rows", {0, 0, 2, 5}, rowInsert(1, 2), 3},
        {"growing n", {0, 0, 2, 5}, growing, 6},
        {"growing p: steps at 0, 1 and 3", {0, 0, 2, 5}, growingPass, 3},
        {"columns count the width", {0, 0, 7, 1}, colInsert(2, 3), 6},
        {"colour mode: n at each colour line", {0, 0, 1, 1}, colour, 9},
        {"a delete inserts nothing", {0, 0, 2, 5}, rowDelete(1, 1), 0},
        {"no pass", {0, 0, 2, 5}, rowInsert(1, 0), 0},
        {"no insert number", {0, 0, 2, 5}, rowInsert(0, 1), 0},
        {"the count stops at the largest int", {0, 0, 2, 5}, rowInsert(INT32_MAX, 1), INT32_MAX},
        {"a rectangle of every int's height",
         {0, kIntMin, 2, kIntMax},
         rowInsert(1 << 20, 1),
         INT32_MAX},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(EditMachine::GetInsertNum(test.rect, test.split), test.inserted);
    }
}

TEST(SplitEdit, StepsThatCannotMoveForwardOrShapesOfAnotherEditChangeNothing) {
    SplitParamTag below = rowInsert(1, 1);
    // 31 and 38 lie just outside the range of the known shape codes, 32 to 37.
    below.shape = 31;
    SplitParamTag above = rowInsert(1, 1);
    above.shape = 38;
    // A column shape in a row edit.
    SplitParamTag crossed = rowInsert(1, 1);
    crossed.shape = 34;
    // With a pass number of zero or less the steps would not move on through the lines, so no
    // region is planned for these.
    for (SplitParamTag split :
         {rowInsert(1, 0), rowInsert(0, 0), rowDelete(2, -1), below, above, crossed}) {
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, kFiveRowKnit);
        EXPECT_TRUE(machine.split({0, 0, 2, 5}, split, kFiveRowKnitSize).empty());
    }
}

TEST(SplitEdit, ColourModeInsertsAfterEachRowOfAListedColour) {
    // Colour 7 in rows 4 and 7; the rectangle starts at row 2.
    const Cells canvas = {"0", "0", "1", "2", "7", "3", "4", "7", "5", "6", "0", "0"};
    // The data ends at row 9, so with the origin at the top the region is rows 2 to 9 and grows
    // down by two. With the origin at the bottom it grows up by two, to row 0.
    const struct {
        bool originAtTop;
        Rect place;
        Cells cells;
    } cases[] = {
        {true, {0, 2, 1, 12}, {"1", "2", "7", "0", "3", "4", "7", "0", "5", "6"}},
        // Upwards: the inserted rows come above each colour row.
        {false, {0, 0, 1, 10}, {"1", "2", "0", "7", "3", "4", "0", "7", "5", "6"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.originAtTop ? "origin at the top" : "origin at the bottom");
        EditMachine machine(test.originAtTop);
        machine.add(u"VIEW_TYPE_KNIT"_qs, canvas);
        // The pass number of 5 has no influence, as the colour rows set the spacing.
        SplitParamTag split = rowInsert(1, 5);
        split.blankFlag = 1;
        split.insertByColor = 1;
        // Written in lower case to check that the view is found whatever the case of its name.
        split.viewType = u"view_type_knit"_qs;
        // 300 does not fit an 8-bit cell, so it must be ignored and not match some other value.
        split.insertColors = {7, 300};
        EXPECT_EQ(machine.split({0, 2, 1, 10}, split, {1, 12}),
                  (std::vector<Placed>{{0, test.place, test.cells}}));
        // The positions are canvas rows counted from the top and are the same for both origins;
        // only the step calculation turns them round.
        EXPECT_EQ(split.positions, (std::vector<std::uint32_t>{4, 7}));
    }
}

TEST(SplitEdit, ColourModeWithoutAColourCanvasOrColourChangesNothing) {
    // Each name fails for its own reason: the first two are refused by name, no yarn canvas was
    // added, and the knit canvas has no cell of colour 7.
    for (const QString& viewType : {u"VIEW_TYPE_INVALID"_qs, u"view_type_pat"_qs,
                                    u"VIEW_TYPE_YARN"_qs, u"VIEW_TYPE_KNIT"_qs}) {
        SCOPED_TRACE(viewType.toStdString());
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, kFiveRowKnit);
        // This canvas does hold colour 7, so an empty result shows that the view was refused and
        // not merely searched in vain.
        machine.add(u"VIEW_TYPE_PAT"_qs, {"77", "77"});
        SplitParamTag split = rowInsert(1, 1);
        split.insertByColor = 1;
        split.viewType = viewType;
        split.insertColors = {7};
        EXPECT_TRUE(machine.split({0, 0, 2, 5}, split, kFiveRowKnitSize).empty());
        EXPECT_TRUE(split.positions.empty());
    }
}

TEST(SplitEdit, ColourModeFindsNoLineInARectangleWithFarCorners) {
    for (const std::int32_t shape : {32, 34}) {
        SCOPED_TRACE(shape == 32 ? "rows" : "columns");
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, kFiveRowKnit);
        SplitParamTag split = rowInsert(1, 1);
        split.shape = shape;
        split.insertByColor = 1;
        split.viewType = u"VIEW_TYPE_KNIT"_qs;
        split.insertColors = {1};
        // A leftover from an earlier call, which must be gone even though the reversed rectangle
        // covers no cell.
        split.positions = {3};
        EXPECT_FALSE(machine.GetSplitParamInsertRows({kIntMax, 0, kIntMin, 12}, split));
        EXPECT_TRUE(split.positions.empty());
    }
}

TEST(SplitEdit, ColourOffsetsLandJustPastEachColourLine) {
    SplitParamTag split = rowInsert(1, 1);
    split.insertByColor = 1;
    split.positions = {4, 7};
    const Rect region{0, 2, 1, 10};
    for (const bool originAtTop : {true, false}) {
        EditMachine machine(originAtTop);
        int pos = 0;
        int index = 0;
        std::vector<int> landed;
        // The third call finds no further position and returns false, which ends the loop and
        // leaves index at 2.
        while (machine.GetRowColOffset(pos, split, index, region)) {
            landed.push_back(pos);
        }
        // From the top: past row 4 is line 3 of the region, then 3 more; from
        // the bottom (row 9 is line 0): past row 7 is line 3, then 3 more.
        EXPECT_EQ(landed, (std::vector<int>{3, 6}));
        EXPECT_EQ(index, 2);
    }
    // Outside colour mode the position stays.
    EditMachine machine;
    int pos = 5;
    int index = 0;
    // Returns true here without moving, so it is called once and not in a loop.
    EXPECT_TRUE(machine.GetRowColOffset(pos, rowInsert(1, 1), index, region));
    EXPECT_EQ(pos, 5);
}

TEST(SplitEdit, DeletesStayInsideTheRectangle) {
    // Eleven data lines; the rectangle covers the first nine. Deleting 2 and
    // passing 1 removes the values 1, 2, 4, 5, 7 and 8, and nothing after them.
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"});
    SplitParamTag rows = rowDelete(2, 1);
    // The region reaches to the end of the data and not just to the end of the rectangle, so a and
    // b move up although no step touches them. The six rows freed by the deletes come out blank at
    // the end, and the placed part keeps its eleven rows.
    EXPECT_EQ(machine.split({0, 0, 1, 9}, rows, {1, 11}),
              (std::vector<Placed>{
                  {0, {0, 0, 1, 11}, {"3", "6", "9", "a", "b", "0", "0", "0", "0", "0", "0"}}}));

    EditMachine wide;
    wide.add(u"VIEW_TYPE_KNIT"_qs, {"123456789ab"});
    // Turned into a column delete by changing both flag and shape; the numbers are the same as for
    // the rows.
    SplitParamTag cols = rowDelete(2, 1);
    cols.rowFlag = 0;
    cols.shape = 37;
    EXPECT_EQ(wide.split({0, 0, 9, 1}, cols, {11, 1}),
              (std::vector<Placed>{{0, {0, 0, 11, 1}, {"369ab000000"}}}));
}

TEST(SplitEdit, DeletesByColourTheSameLinesOfEveryCanvas) {
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, {"77", "77", "17", "77", "30"});
    machine.add(u"VIEW_TYPE_INTARSIA"_qs, {"12", "34", "56", "78", "90"});
    SplitParamTag split = rowDelete(1, 1);
    split.deleteByColor = 1;
    // Rows 0, 1 and 3 of the knit canvas are pure 7, while row 2 has a 1 in it and stays. The
    // other canvas loses rows 0, 1 and 3 too, although it has no row of that colour.
    split.deleteColor = 7;
    // Every row of the rectangle is looked at, one at a time; only rows of
    // colour 7 alone go, on the knit canvas, and the same rows go elsewhere.
    EXPECT_EQ(machine.split({0, 0, 2, 4}, split, {2, 5}),
              (std::vector<Placed>{{0, {0, 0, 2, 5}, {"17", "30", "00", "00", "00"}},
                                   {1, {0, 0, 2, 5}, {"56", "90", "00", "00", "00"}}}));

    // The canvas of the edited view decides when it is named.
    EditMachine named;
    named.add(u"VIEW_TYPE_KNIT"_qs, {"33", "10", "10", "10", "10"});
    named.add(u"VIEW_TYPE_INTARSIA"_qs, {"10", "10", "33", "10", "10"});
    split.viewType = u"view_type_intarsia"_qs;
    split.deleteColor = 3;
    // Row 2 is pure 3 on the named canvas, so row 2 goes from both. The knit canvas keeps its own
    // row of 3 at the top, which would have been deleted if the first canvas had decided.
    EXPECT_EQ(named.split({0, 0, 2, 4}, split, {2, 5}),
              (std::vector<Placed>{{0, {0, 0, 2, 5}, {"33", "10", "10", "10", "00"}},
                                   {1, {0, 0, 2, 5}, {"10", "10", "10", "10", "00"}}}));
}

// Inserted function-line rows read the drawing settings.
class FuncLineSplitEdit : public StartedStore {};

// The first run places the knit canvas alone, cut to columns 1 and 2 by the local split. With
// splitFuncLine set, the function-line canvas joins in over its full width of four, although the
// split is still local.
TEST_F(FuncLineSplitEdit, TakesPartOnlyWhenAskedAndIsNeverNarrowed) {
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, {"1234", "5678", "0000", "0000"});
    machine.add(u"VIEW_TYPE_FUNC_LINE"_qs, {"1#23", "4#56", "0000", "0000"});
    SplitParamTag split = rowInsert(1, 2);
    split.blankFlag = 1;
    split.localSplit = 1;
    // Two rows with a pass number of 2 give one step, at the top, so each result is three rows
    // high.
    const Rect rect{1, 0, 3, 2};
    EXPECT_EQ(machine.split(rect, split, {4, 4}),
              (std::vector<Placed>{{0, {1, 0, 3, 3}, {"00", "23", "67"}}}));
    split.splitFuncLine = 1;
    EXPECT_EQ(machine.split(rect, split, {4, 4}),
              (std::vector<Placed>{{0, {1, 0, 3, 3}, {"00", "23", "67"}},
                                   {1, {0, 0, 4, 3}, {"0000", "1#23", "4#56"}}}));
}

TEST(SplitEdit, FillsFromTheClipPatternOrBlankWithoutOne) {
    const QImage clip = vektest::canvasFromText({"12", "34"});
    // The same picture in 32 bits per pixel. It has to be turned down as a pattern, because cells
    // are read as one byte each.
    const QImage argbClip = clip.convertToFormat(QImage::Format_ARGB32);
    const QImage emptyClip;
    // Insertion row 507 holds data in columns 0 and 2, so with fillAvailable the middle column
    // stays blank. The cases without a usable pattern also give blank rows, not repeats of 507,
    // since the clip flag still selects a clip mode.
    const struct {
        const char* name;
        const QImage* clip;
        bool fillAvailable;
        Cells cells;
    } cases[] = {
        // Clip row (n - 1 - k) mod 2 fills inserted row k; columns repeat.
        {"clip pattern", &clip, false, {"343", "121", "507", "809"}},
        {"only where the insertion row holds data", &clip, true, {"303", "101", "507", "809"}},
        {"no clip bitmap", nullptr, false, {"000", "000", "507", "809"}},
        {"no clip bitmap, fill available", nullptr, true, {"000", "000", "507", "809"}},
        {"an empty clip bitmap", &emptyClip, false, {"000", "000", "507", "809"}},
        {"a clip that is no canvas bitmap", &argbClip, true, {"000", "000", "507", "809"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, {"507", "809", "000", "000", "000"});
        SplitParamTag split = rowInsert(2, 2);
        split.useClip = 1;
        split.fillAvailable = test.fillAvailable ? 1 : 0;
        // The edit holds a plain pointer, so the images are declared outside the loop and outlive
        // each split.
        split.clipBitmap = test.clip;
        EXPECT_EQ(machine.split({0, 0, 3, 2}, split, {3, 5}),
                  (std::vector<Placed>{{0, {0, 0, 3, 4}, test.cells}}));
    }
}

TEST(SplitEdit, RefusesOnlyAnInsertThatWouldPushDataPastACanvasEdge) {
    // The presenter is shared between tests, so earlier boxes must go before this test counts its
    // own.
    vektest::presenter().clear();
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, {"10", "20", "30", "40", "50", "00"});
    // This canvas has room for the three new rows by itself. The empty result shows that the knit
    // canvas's refusal stops the edit for both.
    machine.add(u"VIEW_TYPE_INTARSIA"_qs, {"10", "00", "00", "00", "00", "00"});
    SplitParamTag split = rowInsert(1, 2);
    EXPECT_TRUE(machine.split({0, 0, 2, 5}, split, {2, 6}).empty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(u"rows"_qs));

    // Only blank lines beyond the data fall off the canvas: no refusal.
    vektest::presenter().clear();
    EditMachine roomy;
    roomy.add(u"VIEW_TYPE_KNIT"_qs, {"11", "22", "00", "00", "00", "00"});
    SplitParamTag every = rowInsert(1, 1);
    every.blankFlag = 1;
    // Six rows would be inserted for the six lines of the rectangle, but the canvas is already
    // full at six. The data rows only move to rows 1 and 3, so nothing but blank rows is lost.
    EXPECT_EQ(roomy.split({0, 0, 2, 6}, every, {2, 6}),
              (std::vector<Placed>{{0, {0, 0, 2, 6}, {"00", "11", "00", "22", "00", "00"}}}));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    EditMachine narrow;
    narrow.add(u"VIEW_TYPE_KNIT"_qs, {"1230"});
    SplitParamTag cols = colInsert(1, 1);
    // One new column before each of the three data columns would move the last one to column 5 of
    // a canvas four wide.
    EXPECT_TRUE(narrow.split({0, 0, 3, 1}, cols, {4, 1}).empty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(u"columns"_qs));
}

TEST(SplitEdit, SkipsEveryCanvasWhenTheRectangleIsLargerThanTheEditedCanvas) {
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, kFiveRowKnit);
    SplitParamTag split = rowInsert(1, 1);
    // The rectangle is 13 rows high and the canvas 12, so the edit ends before any region is
    // planned.
    EXPECT_TRUE(machine.split({0, 0, 2, 13}, split, kFiveRowKnitSize).empty());
}

TEST(SplitEdit, RectanglesWithFarCornersActAsTheirPartOnTheCanvasOrChangeNothing) {
    const struct {
        const char* name;
        Rect rect;
        SplitParamTag split;
        std::optional<Rect> actsAs;  // none: taller or wider than the canvas
    } cases[] = {
        {"rows, across every int", {kIntMin, 0, kIntMax, 5}, rowInsert(1, 2), Rect{0, 0, 2, 5}},
        {"rows, bottom far above the top", {0, 2, 2, kIntMin}, rowDelete(1, 1), Rect{0, 2, 2, 2}},
        {"rows, every int high", {0, kIntMin, 2, kIntMax}, rowInsert(1, 2), std::nullopt},
        {"columns, from the smallest int", {kIntMin, 0, 2, 5}, colInsert(1, 1), std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, kFiveRowKnit);
        // Two fresh copies are made from the case, here and below, so that the first run cannot
        // influence the second through its parameters.
        SplitParamTag split = test.split;
        const std::vector<Placed> placed = machine.split(test.rect, split, kFiveRowKnitSize);
        if (!test.actsAs) {
            EXPECT_TRUE(placed.empty());
            continue;
        }
        SplitParamTag same = test.split;
        // The same machine can be used again because a split hands back copies and leaves the
        // canvas as it was.
        EXPECT_EQ(placed, machine.split(*test.actsAs, same, kFiveRowKnitSize));
    }
}

TEST(SplitEdit, ALocalSplitWithFarCornersKeepsToTheCanvas) {
    EditMachine machine;
    stitchbed::CanvasInfoTag& canvas = machine.add(u"VIEW_TYPE_KNIT"_qs, kFiveRowKnit);
    SplitParamTag split = colInsert(1, 1);
    split.localSplit = 1;
    stitchbed::BitmapPlaceTag place;
    // Called directly, so the size check in ModifyRowCol plays no part. In a local column split
    // the top and bottom come from the rectangle, and a bottom far above the top leaves no region.
    EXPECT_FALSE(machine.ModifyCanvasRowCol({0, 2, 2, kIntMin}, split, &canvas, place));
    // Here the left edge lies beyond the canvas, so cutting the region to the canvas leaves
    // nothing either.
    EXPECT_FALSE(machine.ModifyCanvasRowCol({kIntMax, 0, kIntMin, 5}, split, &canvas, place));
}

}  // namespace
