/*
 * Pins down the arithmetic of the ruler: which cell a pointer position falls in, which cells a
 * span covers, and which ticks and labels are drawn for a zoom and scroll. The tick tests turn
 * each RulerTick into a short text through Ticks, so that a whole ruler compares as a list of
 * strings, order included. DigitsWidth stands in for font metrics, which makes the label widths
 * exact and the same on each machine. The last test drives RulerLabelRoom alone, with plain pixel
 * ranges.
 */
#include "app/window/RulerScale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tarvex::RulerAxis;
using tarvex::RulerCellAt;
using tarvex::RulerLabelRoom;
using tarvex::RulerSpan;
using tarvex::RulerSpanBetween;
using tarvex::RulerTick;
using tarvex::RulerTicks;

// The expected cells follow (position - 1 + scroll) / zoom, rounded down: the pixel before the
// pointer decides. At zoom 8, position 8 gives 7 / 8 = cell 0 and position 9 gives 8 / 8 = cell 1.
// A negative result counts as cell 0, as with scroll -20, while one at or past the cell count
// gives none: scroll 380 and position 21 make 400 / 8 = 50.
TEST(RulerScale, CellUnderThePointer) {
    const struct {
        const char* name;
        RulerAxis axis;
        int position;
        std::optional<int> cell;
    } cases[] = {
        {.name = "zoom 1, first pixel", .axis = {.cells = 50, .zoom = 1}, .position = 0, .cell = 0},
        {.name = "zoom 1, pixel 10", .axis = {.cells = 50, .zoom = 1}, .position = 10, .cell = 9},
        {.name = "zoom 1, last pixel",
         .axis = {.cells = 50, .zoom = 1},
         .position = 50,
         .cell = 49},
        {.name = "zoom 1, beyond", .axis = {.cells = 50, .zoom = 1}, .position = 51, .cell = {}},
        {.name = "zoom 8, first pixel of cell 1 counts as cell 0",
         .axis = {.cells = 50, .zoom = 8},
         .position = 8,
         .cell = 0},
        {.name = "zoom 8, second pixel of cell 1",
         .axis = {.cells = 50, .zoom = 8},
         .position = 9,
         .cell = 1},
        {.name = "zoom 8, scrolled by 80",
         .axis = {.cells = 50, .zoom = 8, .scroll = 80},
         .position = 1,
         .cell = 10},
        {.name = "zoom 8, scrolled past the end",
         .axis = {.cells = 50, .zoom = 8, .scroll = 380},
         .position = 21,
         .cell = {}},
        {.name = "ruler left of the view's cells",
         .axis = {.cells = 50, .zoom = 8, .scroll = -20},
         .position = 3,
         .cell = 0},
        {.name = "zoom 2.5 follows the view's grid: cell 4 starts at pixel 10",
         .axis = {.cells = 50, .zoom = 2.5f},
         .position = 11,
         .cell = 4},
        {.name = "zoom 2.5, end of cell 3",
         .axis = {.cells = 50, .zoom = 2.5f},
         .position = 10,
         .cell = 3},
        {.name = "zoom 0.5: pixel 9 ends in the cell it starts",
         .axis = {.cells = 50, .zoom = 0.5f},
         .position = 10,
         .cell = 18},
        {.name = "zoom 0.5, beyond",
         .axis = {.cells = 50, .zoom = 0.5f},
         .position = 26,
         .cell = {}},
        {.name = "no canvas", .axis = {.cells = 0, .zoom = 1}, .position = 0, .cell = {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RulerCellAt(c.axis, c.position), c.cell) << c.name;
    }
}

// Positions 90 and 100 fall in cells 11 and 12 by the same arithmetic, though the canvas has only
// 10. Comparing two RulerCellAt answers instead would call them equal, since both are empty.
TEST(RulerScale, SameCellComparesBeyondTheCanvasToo) {
    const RulerAxis axis{.cells = 10, .zoom = 8};
    EXPECT_TRUE(tarvex::InSameRulerCell(axis, 1, 8));
    EXPECT_FALSE(tarvex::InSameRulerCell(axis, 8, 9));
    EXPECT_FALSE(tarvex::InSameRulerCell(axis, 90, 100));
}

// The end is one past the last cell, so both clicked cells belong to the span whichever came
// first, and a span from a cell to itself still holds one cell.
TEST(RulerScale, ShiftSpanRunsFromTheSmallerToTheLargerCell) {
    EXPECT_EQ(RulerSpanBetween(0, 7), (RulerSpan{.first = 0, .end = 8}));
    EXPECT_EQ(RulerSpanBetween(7, 3), (RulerSpan{.first = 3, .end = 8}));
    EXPECT_EQ(RulerSpanBetween(4, 4), (RulerSpan{.first = 4, .end = 5}));
}

// Labels of 6 pixels a digit.
int DigitsWidth(int label) {
    // Gives 6 for 5, 12 for 95 and 18 for 120, the widths the label cases below are worked out
    // with.
    return 6 * static_cast<int>(std::to_string(label).size());
}

// The ticks as text: "position:start" with "=label" for a labelled tick and
// "!" for a big-grid label.
std::vector<std::string> Ticks(const RulerAxis& axis, int first, int last, int bigGrid = 10) {
    // The order RulerTicks gives is kept, coarse steps before finer ones. A cell on several steps
    // appears once for each: at zoom 2, cell 10 is both "20:10=10" and "20:12".
    std::vector<std::string> texts;
    for (const RulerTick& tick : RulerTicks(axis, first, last, bigGrid, DigitsWidth)) {
        std::string text = std::to_string(tick.position) + ":" + std::to_string(tick.start);
        if (tick.labelled) {
            text += '=';
            text += std::to_string(tick.label);
            text += tick.bigGrid ? "!" : "";
        }
        texts.push_back(text);
    }
    return texts;
}

using Texts = std::vector<std::string>;

// A step must be wider than 5 pixels to be drawn and wider than 15 to be labelled. It must also
// have room for the digits of the largest number: fives at zoom 4 are 20 pixels apart, yet 120
// cells leave them plain and 95 cells do not, although the labels in range are the same. A label
// also needs its own width before the tick: column 430 sits at 8600 - 8590 = 10 pixels, less than
// the 18 its label takes. Fractional positions are rounded, so 7.5 becomes 8.
TEST(RulerScale, TicksByTheWidthOfTheirStepAndLabelsWhereTheyFit) {
    const struct {
        const char* name;
        RulerAxis axis;
        int last;
        Texts ticks;
    } cases[] = {
        {.name = "zoom 2: tens labelled, fives plain, no single cells",
         .axis = {.cells = 20, .zoom = 2},
         .last = 40,
         .ticks = {"20:10=10", "40:10=20", "10:12", "20:12", "30:12", "40:12"}},
        {.name = "zoom 10: fives labelled, a plain tick each cell",
         .axis = {.cells = 10, .zoom = 10},
         .last = 60,
         .ticks = {"50:12=5", "10:10", "20:10", "30:10", "40:10", "50:10", "60:10"}},
        {.name = "zoom 1.5: a step of exactly 15 pixels has no labels",
         .axis = {.cells = 20, .zoom = 1.5f},
         .last = 30,
         .ticks = {"15:10", "30:10", "8:12", "15:12", "23:12", "30:12"}},
        {.name = "zoom 1: a step of exactly 5 pixels is not drawn",
         .axis = {.cells = 10, .zoom = 1},
         .last = 100,
         .ticks = {"10:10"}},
        {.name = "scrolled: positions count from the ruler's edge, and a label that would "
                 "run past it is left out",
         .axis = {.cells = 300, .zoom = 1, .scroll = 95},
         .last = 110,
         .ticks = {"5:0", "105:0=200", "5:5", "55:5=150", "105:5=200", "5:10", "15:10", "25:10",
                   "35:10", "45:10", "55:10", "65:10", "75:10", "85:10", "95:10", "105:10"}},
        {.name = "zoom 0.5: hundreds and fifties only",
         .axis = {.cells = 300, .zoom = 0.5f},
         .last = 200,
         .ticks = {"50:0=100", "100:0=200", "150:0=300", "25:5=50", "50:5=100", "75:5=150",
                   "100:5=200", "125:5=250", "150:5=300"}},
        {.name = "zoom 4, 120 cells: three digits crowd the fives, the tens take the labels",
         .axis = {.cells = 120, .zoom = 4},
         .last = 41,
         .ticks = {"40:10=10", "20:12", "40:12"}},
        {.name = "zoom 4, 95 cells: two digits fit the fives",
         .axis = {.cells = 95, .zoom = 4},
         .last = 41,
         .ticks = {"40:10=10", "20:12=5", "40:12=10!"}},
        {.name = "zoom 20, 500 cells: single cells too narrow for three digits, and column "
                 "430 too near the edge for its label",
         .axis = {.cells = 500, .zoom = 20, .scroll = 8590},
         .last = 100,
         .ticks = {"10:10", "10:12", "10:10", "30:10", "50:10", "70:10", "90:10"}},
        {.name = "zoom 32: three digits fit a single cell",
         .axis = {.cells = 120, .zoom = 32, .scroll = 3200},
         .last = 64,
         .ticks = {"0:0", "0:5", "0:10", "0:12", "0:10", "32:10=101", "64:10=102"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ticks(c.axis, 0, c.last), c.ticks) << c.name;
    }
}

TEST(RulerScale, BottomOriginCountsRowsUpFromTheCanvasBottom) {
    // 30 rows at 8 pixels: the tick of row 10 lies 10 rows above the bottom.
    const RulerAxis axis{.cells = 30, .zoom = 8, .fromBottom = true};
    // The canvas is 30 * 8 = 240 pixels high, so the tick of row r lies at 240 - 8 * r: 200 for
    // row 5 and 0 for row 30.
    const Texts ticks = Ticks(axis, 0, 240);
    EXPECT_EQ(ticks[0], "160:10=10") << "the tens come first";
    EXPECT_EQ(ticks[1], "80:10=20");
    EXPECT_EQ(ticks[2], "0:10") << "the top row's label would read up past the ruler";
    EXPECT_EQ(ticks[3], "200:12=5") << "row 5 is 5 rows above the bottom";
}

TEST(RulerScale, BigGridLabelsOfFinerStepsAreMarked) {
    const RulerAxis axis{.cells = 20, .zoom = 4};
    // Only labels of a step finer than the big grid get the mark: 10 is plain among the tens but
    // marked among the fives.
    EXPECT_EQ(Ticks(axis, 0, 80, 10),
              (Texts{"40:10=10", "80:10=20", "20:12=5", "40:12=10!", "60:12=15", "80:12=20!"}));
    EXPECT_EQ(Ticks(axis, 0, 80, 0),
              (Texts{"40:10=10", "80:10=20", "20:12=5", "40:12=10", "60:12=15", "80:12=20"}))
        << "a big grid of 0 marks nothing and divides by nothing";
}

// Labels need a gap as well as not overlapping. After 100 to 120 is taken, a range ending at 97 is
// refused and one ending at 96 fits.
TEST(RulerScale, ALabelThatWouldRunIntoAnotherIsLeftOut) {
    RulerLabelRoom room;
    EXPECT_TRUE(room.Take(100, 120));
    for (const auto& [first, last] : {std::pair{110, 130}, {90, 105}, {121, 140}, {80, 97}}) {
        EXPECT_FALSE(room.Take(first, last)) << first << " to " << last;
    }
    // This range overlaps the refused 110 to 130 and 121 to 140, so it also shows that a refused
    // label takes up no room.
    EXPECT_TRUE(room.Take(124, 140));
    EXPECT_TRUE(room.Take(60, 96)) << "room before the first label";
}

}  // namespace
