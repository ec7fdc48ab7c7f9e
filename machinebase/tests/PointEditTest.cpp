/*
 * Checks how inserting or deleting rows and columns at a point changes small canvases drawn as
 * strings, one character per cell. A test adds canvases to an EditMachine and calls point, which
 * answers with one Placed per changed canvas: its index in the order of adding, a half-open
 * rectangle and the cells now inside it. An empty answer means that nothing changed. The ValidRect
 * test calls GetValidRect directly, which trims a rectangle to the data, and the last test runs on
 * a settings store because a draw setting decides its result.
 */
#include "machinebase/tests/EditMachine.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using edittest::Cells;
using edittest::EditMachine;
using edittest::kIntMax;
using edittest::kIntMin;
using edittest::Placed;
using platform::Rect;

// Data in rows 2 to 4 and columns 0 to 2 of a canvas 4 wide and 8 high.
const Cells kMarginedKnit = {"0000", "0000", "1200", "3400", "5060", "0000", "0000", "0000"};
// Has to match the width and height of kMarginedKnit: point leaves out canvases whose height
// differs from this size in a row edit, or whose width differs in a column edit.
const QSize kMarginedKnitSize(4, 8);

// The expected rectangle runs from the point to where the data ends after the edit, and is trimmed
// crosswise to the data that moves. Inserting two rows at row 2 lets the data end before row 7
// instead of row 5, hence {0, 2, 3, 7}. A delete keeps the old end and fills the freed rows or
// columns with zeros.
TEST(PointEdit, MovesTheRowsOrColumnsFromThePointToTheEndOfTheData) {
    const struct {
        const char* name;
        // With the origin at the bottom, row edits work upwards: inserting two rows at row 4 moves
        // rows 2 to 4 up to rows 0 to 2 and fills rows 3 and 4 with copies.
        bool originAtTop;
        QPoint at;
        bool insert;
        bool rows;
        // For an insert, true fills the new cells with zeros and false repeats the row or column
        // at the point.
        bool blank;
        // May exceed what is left of the data: deleting 5 rows from row 3 just clears rows 3 and
        // 4.
        int count;
        // Left, top, right and bottom, the last two just past the final cell, so {0, 2, 3, 5}
        // covers columns 0 to 2 and rows 2 to 4.
        Rect place;
        Cells cells;
    } cases[] = {
        {"delete a row", true, {0, 2}, false, true, false, 1, {0, 2, 3, 5}, {"340", "506", "000"}},
        {"delete more rows than the data has",
         true,
         {0, 3},
         false,
         true,
         false,
         5,
         {0, 3, 3, 5},
         {"000", "000"}},
        {"insert repeats the row at the point",
         true,
         {0, 2},
         true,
         true,
         false,
         2,
         {0, 2, 3, 7},
         {"120", "120", "120", "340", "506"}},
        {"insert blank rows",
         true,
         {0, 2},
         true,
         true,
         true,
         2,
         {0, 2, 3, 7},
         {"000", "000", "120", "340", "506"}},
        {"insert upwards, origin at the bottom",
         false,
         {0, 4},
         true,
         true,
         false,
         2,
         {0, 0, 3, 5},
         {"120", "340", "506", "506", "506"}},
        {"insert blank upwards",
         false,
         {0, 3},
         true,
         true,
         true,
         1,
         {0, 1, 2, 4},
         {"12", "34", "00"}},
        {"delete the bottom row, origin at the bottom",
         false,
         {0, 4},
         false,
         true,
         false,
         1,
         {0, 2, 3, 5},
         {"000", "120", "340"}},
        {"insert a column repeats the column at the point",
         true,
         {1, 0},
         true,
         false,
         false,
         1,
         {1, 2, 4, 5},
         {"220", "440", "006"}},
        {"insert a blank column",
         true,
         {1, 0},
         true,
         false,
         true,
         1,
         {1, 2, 4, 5},
         {"020", "040", "006"}},
        {"delete a column",
         true,
         {0, 0},
         false,
         false,
         false,
         1,
         {0, 2, 3, 5},
         {"200", "400", "060"}},
    };
    for (const auto& edit : cases) {
        SCOPED_TRACE(edit.name);
        EditMachine machine(edit.originAtTop);
        machine.add(u"VIEW_TYPE_KNIT"_qs, kMarginedKnit);
        EXPECT_EQ(machine.point(edit.at, edit.insert, edit.rows, edit.blank, edit.count,
                                kMarginedKnitSize),
                  (std::vector<Placed>{{0, edit.place, edit.cells}}));
    }
}

// The data ends at row 4 and column 2, so a row insert at row 5 and a column delete at column 3
// find nothing to move. A negative count is not taken as an edit the other way; it gives the same
// empty answer as zero.
TEST(PointEdit, ChangesNothingWithoutCountOrDataPastThePoint) {
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, kMarginedKnit);
    EXPECT_TRUE(machine.point({0, 5}, true, true, false, 1, kMarginedKnitSize).empty());
    EXPECT_TRUE(machine.point({3, 0}, false, false, false, 1, kMarginedKnitSize).empty());
    EXPECT_TRUE(machine.point({0, 2}, true, true, false, 0, kMarginedKnitSize).empty());
    EXPECT_TRUE(machine.point({0, 2}, false, true, false, -3, kMarginedKnitSize).empty());
}

// Canvas indexes follow the order of adding: 0 knit, 1 pattern, 2 intarsia, 3 function line, 4
// jacquard. Index 1 is in neither answer although its size fits, and its lower-case name makes no
// difference.
TEST(PointEdit, ChangesEveryCanvasOfTheSizeButThePatternCanvas) {
    EditMachine machine;
    machine.add(u"VIEW_TYPE_KNIT"_qs, kMarginedKnit);
    machine.add(u"view_type_pat"_qs, kMarginedKnit);
    // Only 5 rows high, so the row edit skips it, but 4 cells wide, so the column edit takes it.
    machine.add(u"VIEW_TYPE_INTARSIA"_qs, {"0000", "0000", "0000", "0700", "0000"});
    // Cells of 201 and above are no data on the function-line canvas, whatever
    // the case of its name.
    machine.add(u"View_Type_Func_Line"_qs,
                {"#000", "#000", "#300", "#000", "#000", "#000", "#000", "#000"});
    // The reverse case: 8 rows high but 2 cells wide, so only the row edit takes it and moves its
    // 4 from row 3 to row 2.
    machine.add(u"VIEW_TYPE_JACQUARD"_qs, {"00", "00", "00", "40", "00", "00", "00", "00"});

    // The function-line rectangle begins at column 1 because the # cells in column 0 do not count
    // as data. The call leaves the canvases as they were, so the column edit below starts from the
    // original cells and not from this result.
    EXPECT_EQ(machine.point({0, 2}, false, true, false, 1, kMarginedKnitSize),
              (std::vector<Placed>{{0, {0, 2, 3, 5}, {"340", "506", "000"}},
                                   {3, {1, 2, 2, 3}, {"0"}},
                                   {4, {0, 2, 1, 4}, {"4", "0"}}}));
    // Columns: only canvases as wide, and never the function-line canvas.
    EXPECT_EQ(
        machine.point({0, 0}, false, false, false, 1, kMarginedKnitSize),
        (std::vector<Placed>{{0, {0, 2, 3, 5}, {"200", "400", "060"}}, {2, {0, 3, 2, 4}, {"70"}}}));
}

// One canvas without room is enough to refuse the whole insert: the knit canvas has spare rows and
// a spare column, yet it stays unchanged because the intarsia canvas holds data in its last cell.
// The user gets one message box, not one per canvas.
TEST(PointEdit, RefusesAnInsertThatWouldPushDataPastAnyCanvasEdge) {
    for (const bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows" : "columns");
        // Both passes share the presenter, so a box left from the first would spoil the count of
        // one in the second.
        vektest::presenter().clear();
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, kMarginedKnit);
        // Data up to the last row and the last column.
        machine.add(u"VIEW_TYPE_INTARSIA"_qs,
                    {"0000", "0000", "0000", "0000", "0000", "0000", "0000", "0001"});
        EXPECT_TRUE(machine.point({0, 2}, true, rows, true, 1, kMarginedKnitSize).empty());
        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        EXPECT_TRUE(
            vektest::presenter().boxes().front().text.contains(rows ? u"rows"_qs : u"columns"_qs));
        // Deleting pushes nothing out.
        EXPECT_EQ(machine.point({0, 2}, false, rows, true, 1, kMarginedKnitSize).size(), 2u);
        // Still the box of the refused insert; the delete added none.
        EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
    }
}

// Both the data rectangle and the point start outside the 2 by 4 bitmap. All four kinds of edit
// must still change the canvas, within columns 0 to 1 and rows 0 to 3.
TEST(PointEdit, KeepsToTheBitmapWhenTheDataRectangleLiesOutsideIt) {
    for (const bool insert : {true, false}) {
        for (const bool rows : {true, false}) {
            EditMachine machine;
            // add returns a reference to the canvas, so its data rectangle can be overwritten once
            // the cells are in place.
            machine.add(u"VIEW_TYPE_KNIT"_qs, {"10", "00", "00", "00"}).rcData = {-5, -5, 40, 40};
            const auto placed = machine.point({-3, -3}, insert, rows, false, 1, {2, 4});
            ASSERT_EQ(placed.size(), 1u);
            const Rect& place = placed.front().place;
            EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= 2 && place.bottom <= 4);
        }
    }
}

// A width such as kIntMax minus kIntMin overflows int, which C++ leaves undefined, so these
// corners must not reach plain subtraction. The rectangle of every int has to act like the whole
// canvas and give the same answer as an ordinary row delete, while a reversed rectangle counts as
// holding no data.
TEST(PointEdit, FarCornersOfTheDataOrThePointStopAtTheCanvasEdge) {
    const struct {
        const char* name;
        Rect data;
        QPoint at;
        bool insert;
        bool rows;
        std::vector<Placed> placed;
    } cases[] = {
        {"data whose bottom lies far above its top", {0, 2, 6, kIntMin}, {0, 2}, false, true, {}},
        {"data whose right lies far left of its left",
         {kIntMax, 0, kIntMin, 8},
         {0, 2},
         false,
         true,
         {}},
        {"data of every int",
         {kIntMin, kIntMin, kIntMax, kIntMax},
         {0, 2},
         false,
         true,
         {{0, {0, 2, 3, 5}, {"340", "506", "000"}}}},
        {"data of every row, insert",
         {0, kIntMin, 4, kIntMax},
         {0, 2},
         true,
         true,
         {{0, {0, 2, 3, 6}, {"120", "120", "340", "506"}}}},
        {"point at the smallest int",
         {0, 0, 4, 8},
         {kIntMin, 0},
         false,
         false,
         {{0, {0, 2, 3, 5}, {"200", "400", "060"}}}},
    };
    for (const auto& edit : cases) {
        SCOPED_TRACE(edit.name);
        EditMachine machine;
        machine.add(u"VIEW_TYPE_KNIT"_qs, kMarginedKnit).rcData = edit.data;
        EXPECT_EQ(machine.point(edit.at, edit.insert, edit.rows, false, 1, kMarginedKnitSize),
                  edit.placed);
    }
}

// The edge where the edit starts stays as given, while edges beyond the data shrink to it: for
// rows, {0, 1, 4, 8} keeps top 1 and becomes {0, 1, 3, 5}. With the origin at the bottom the lower
// edge is kept instead, and {0, 0, 4, 4} becomes {0, 2, 2, 4}, since rows 2 and 3 hold nothing
// right of column 1.
TEST(ValidRect, TrimsToTheDataAsTheEditDirectionAndOriginSay) {
    const struct {
        const char* name;
        bool originAtTop;
        bool rows;
        Rect in;
        // Where this is false, the rectangle must also come back exactly as it was passed in.
        bool found;
        Rect out;
    } cases[] = {
        {"rows: across and below", true, true, {0, 1, 4, 8}, true, {0, 1, 3, 5}},
        {"rows, origin at the bottom: across and above",
         false,
         true,
         {0, 0, 4, 4},
         true,
         {0, 2, 2, 4}},
        {"columns: height and right, left kept", true, false, {1, 0, 4, 8}, true, {1, 2, 3, 5}},
        {"clipped to the bitmap", true, true, {-9, -9, 99, 99}, true, {0, 0, 3, 5}},
        {"no data", true, true, {0, 5, 4, 8}, false, {0, 5, 4, 8}},
        {"outside the bitmap", true, true, {10, 10, 20, 20}, false, {10, 10, 20, 20}},
        {"bottom far above the top", true, true, {0, 2, 6, kIntMin}, false, {0, 2, 6, kIntMin}},
        {"every int", true, true, {kIntMin, kIntMin, kIntMax, kIntMax}, true, {0, 0, 3, 5}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EditMachine machine(test.originAtTop);
        stitchbed::CanvasInfoTag& canvas = machine.add(u"VIEW_TYPE_KNIT"_qs, kMarginedKnit);
        // A copy, because GetValidRect trims its argument in place.
        Rect rc = test.in;
        EXPECT_EQ(machine.GetValidRect(&canvas, test.rows, rc), test.found);
        EXPECT_EQ(rc, test.out);
    }
    EditMachine machine;
    Rect rc{0, 0, 4, 8};
    EXPECT_FALSE(machine.GetValidRect(nullptr, true, rc));
}

class FuncLinePointEdit : public StartedStore {};

// With the setting off, blank rows on the function-line canvas are zeros. With it on, each new row
// is a copy of the row at the point, 0123 trimmed to 123, whose first cell then reads 9. No cell
// of the canvas holds a 9, so it shows that the row went through the copying step.
TEST_F(FuncLinePointEdit, BlankRowsAreBlankOrCopiedFunctionLinesAsTheDrawSettingSays) {
    const Cells funcLine = {"0000", "0000", "0123", "0456", "0000", "0000"};
    for (const bool copyFuncLine : {false, true}) {
        SCOPED_TRACE(copyFuncLine ? "copy function lines" : "blank");
        SetDrawParameters(DrawCopyFuncLine, copyFuncLine ? 1 : 0);
        EditMachine machine;
        machine.add(u"VIEW_TYPE_FUNC_LINE"_qs, funcLine);
        const auto placed = machine.point({0, 2}, true, true, true, 2, {4, 6});
        const Cells expected =
            copyFuncLine ? Cells{"923", "923", "123", "456"} : Cells{"000", "000", "123", "456"};
        EXPECT_EQ(placed, (std::vector<Placed>{{0, {1, 2, 4, 6}, expected}}));
        // Each copy starts from the row at the point, and knows where the
        // region's columns start.
        const std::vector<std::string> copied =
            copyFuncLine ? std::vector<std::string>{"123", "123"} : std::vector<std::string>{};
        const std::vector<int> firstColumns =
            copyFuncLine ? std::vector<int>{1, 1} : std::vector<int>{};
        // One entry per inserted row: a count of 2 gives two copies, and both are told column 1,
        // where the data starts.
        EXPECT_EQ(machine.copiedFuncLines, copied);
        EXPECT_EQ(machine.firstColumns, firstColumns);
    }
}

}  // namespace
