/*
 * Checks the searches that find where a canvas holds content, on small canvases written as rows of
 * text. Each case calls a search and compares both the returned flag and the rectangle, because a
 * failed search must leave the rectangle as it was. In most searches the rectangle is half-open,
 * with right and bottom one past the last cell, and it goes in as the area to look at and comes
 * out as the bounds. The wide canvases place cells at the edges of the words and blocks that the
 * search reads in one go.
 */
#include "utility/bitmap/BitmapBounds.h"

#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Rect;

namespace {

// A rectangle that no search on these canvases can yield, so finding it afterwards shows that a
// failed call wrote nothing.
const Rect Untouched{-7, -7, -7, -7};
constexpr int Min = std::numeric_limits<int>::min();
constexpr int Max = std::numeric_limits<int>::max();

}  // namespace

// Clipping serves the search alone. The area {-5, -5, 50, 50} over a 4 by 2 canvas shrinks to {1,
// 1, 2, 2} around its one cell, while {10, 10, 20, 20} finds nothing and comes back as it went in,
// not clipped.
TEST(GetBitmapRect, FindsContentOfCanvasesInsideTheClippedArea) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        // The areas with Min and Max guard the arithmetic: a height worked out as Min minus 1 does
        // not fit an int, so emptiness has to be decided by comparing the edges.
        Rect area;
        bool found;
        // For the widest-between case, the top row has only column 1 and the bottom row only
        // column 2, but the row between has columns 0 and 3. The result is therefore {0, 1, 4, 4};
        // taking the sides from the outer rows alone would give {1, 1, 3, 4}.
        Rect expected;
    } cases[] = {
        {"all blank", {"0000", "0000"}, {0, 0, 4, 2}, false, {0, 0, 4, 2}},
        {"one cell", {"0000", "0010"}, {0, 0, 4, 2}, true, {2, 1, 3, 2}},
        {"spread cells", {"1000", "000Q"}, {0, 0, 4, 2}, true, {0, 0, 4, 2}},
        {"widest between the top and the bottom row",
         {"0000", "0100", "1001", "0010", "0000"},
         {0, 0, 4, 5},
         true,
         {0, 1, 4, 4}},
        {"content outside the area", {"1000", "0000"}, {1, 0, 4, 2}, false, {1, 0, 4, 2}},
        {"area beyond the canvas", {"0000", "0200"}, {-5, -5, 50, 50}, true, {1, 1, 2, 2}},
        {"area wholly outside", {"1111", "1111"}, {10, 10, 20, 20}, false, {10, 10, 20, 20}},
        {"area of every int", {"0000", "0200"}, {Min, Min, Max, Max}, true, {1, 1, 2, 2}},
        {"bottom far above the top", {"1111", "1111"}, {0, 1, 4, Min}, false, {0, 1, 4, Min}},
        // Rows wider than the eight cells searched at once.
        {"wide row, cells beside word edges",
         {"00000000000000000000", "00000000100000000300"},
         {0, 0, 20, 2},
         true,
         {8, 1, 18, 2}},
        {"wide row, content outside the area in the area's words",
         {"10000000000000000001", "00000000000000000000"},
         {1, 0, 19, 2},
         false,
         {1, 0, 19, 2}},
        {"row wider than a block of eight words",
         {std::string(70, '0') + "4" + std::string(79, '0'), std::string(150, '0')},
         {0, 0, 150, 2},
         true,
         {70, 0, 71, 1}},
        {"wide row, one cell at the area's right end",
         {"90000000000000000000", "00000000000000000005"},
         {1, 0, 20, 2},
         true,
         {19, 1, 20, 2}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A copy, because the search overwrites its argument and the table is const.
        Rect area = test.area;
        EXPECT_EQ(handykit::GetBitmapRect(canvasFrom(test.rows), area), test.found);
        EXPECT_EQ(area, test.expected);
    }
}

// Rows wider than the blocks the search reads at once, whose top and bottom
// rows hold cells from column 40 to 59 and whose rows between hold at most a
// few cells, searched beside those columns alone.
TEST(GetBitmapRect, WidensByTheRowsBetweenTheTopAndTheBottom) {
    const struct {
        const char* name;
        int width;
        // Rows 0 and 4 alone give {40, 0, 60, 5}, so the cells listed here can only move the
        // sides. With 124 and 198 the right edge becomes 199; a search that stopped at the nearer
        // cell would answer 125.
        std::vector<int> middleCells;  // columns set on the middle row
        Rect expected;
    } cases[] = {
        {.name = "nothing beside", .width = 131, .middleCells = {}, .expected = {40, 0, 60, 5}},
        {.name = "inside only", .width = 131, .middleCells = {45, 59}, .expected = {40, 0, 60, 5}},
        {.name = "just right", .width = 131, .middleCells = {60}, .expected = {40, 0, 61, 5}},
        {.name = "just left", .width = 131, .middleCells = {39}, .expected = {39, 0, 60, 5}},
        {.name = "both edges", .width = 131, .middleCells = {0, 130}, .expected = {0, 0, 131, 5}},
        {.name = "right edge of a 64-wide row",
         .width = 64,
         .middleCells = {63},
         .expected = {40, 0, 64, 5}},
        {.name = "right edge of a 65-wide row",
         .width = 65,
         .middleCells = {64},
         .expected = {40, 0, 65, 5}},
        {.name = "a block past the bounds and a cell before the right end",
         .width = 200,
         .middleCells = {124, 198},
         .expected = {40, 0, 199, 5}},
        {.name = "two cells left, the first counts",
         .width = 131,
         .middleCells = {3, 20},
         .expected = {3, 0, 60, 5}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> rows(5, std::string(static_cast<std::size_t>(test.width), '0'));
        // The first and last rows fix top and bottom at 0 and 5, whatever the middle row holds.
        for (const std::size_t edgeRow : {std::size_t{0}, std::size_t{4}}) {
            // Fills columns 40 to 59, so each width in the table has to be at least 60; the
            // narrowest is 64.
            rows[edgeRow].replace(40, 20, 20, '1');
        }
        for (const int x : test.middleCells) {
            rows[2][static_cast<std::size_t>(x)] = '2';
        }
        Rect area{0, 0, test.width, 5};
        EXPECT_TRUE(handykit::GetBitmapRect(canvasFrom(rows), area));
        EXPECT_EQ(area, test.expected);
    }
}

TEST(GetBitmapRect, OneCellAtThreeFiveOfALargerCanvas) {
    QImage canvas = canvasFrom(std::vector<std::string>(8, "00000000"));
    // The row comes first here and the column second, so this is the cell at x 3, y 5, and its
    // bounds end one further at 4 and 6.
    canvas.scanLine(5)[3] = 7;
    Rect area{0, 0, 8, 8};
    EXPECT_TRUE(handykit::GetBitmapRect(canvas, area));
    EXPECT_EQ(area, (Rect{3, 5, 4, 6}));
}

TEST(GetBitmapRect, CountsTrueColourPixelsByTheirFormat) {
    QImage rgb(3, 2, QImage::Format_BGR888);
    rgb.fill(Qt::black);
    // One non-zero colour byte is enough. The black around it is all zero bytes in this format,
    // which has no alpha, and so counts as blank.
    rgb.setPixel(1, 1, qRgb(0, 0, 1));
    Rect area{0, 0, 3, 2};
    EXPECT_TRUE(handykit::GetBitmapRect(rgb, area));
    EXPECT_EQ(area, (Rect{1, 1, 2, 2}));

    QImage argb(3, 2, QImage::Format_ARGB32);
    argb.fill(0u);
    argb.setPixel(2, 0, qRgba(0, 0, 0, 1));  // only alpha: a non-zero value
    area = {0, 0, 3, 2};
    EXPECT_TRUE(handykit::GetBitmapRect(argb, area));
    EXPECT_EQ(area, (Rect{2, 0, 3, 1}));

    QImage opaqueBlack(3, 2, QImage::Format_RGB32);
    opaqueBlack.fill(Qt::black);  // 0xFF000000 counts as content
    area = {0, 0, 3, 2};
    EXPECT_TRUE(handykit::GetBitmapRect(opaqueBlack, area));

    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(255);
    area = {0, 0, 3, 2};
    // Greyscale is refused by its format although each pixel is 255, and a null image is refused
    // as well.
    EXPECT_FALSE(handykit::GetBitmapRect(grey, area));
    EXPECT_FALSE(handykit::GetBitmapRect(QImage(), area));
}

// P and Q stand for reserved indices and H for one that is not, so with protection only the H at
// column 1, row 1 is left.
TEST(GetBitmapDataRect, ProtectIgnoresReservedMarks) {
    const QImage canvas = canvasFrom({"P000", "0H00", "000Q"});
    Rect rect = Untouched;
    // The rectangle is output only in this search: it starts out empty and off the canvas, and the
    // full bounds are found all the same.
    EXPECT_TRUE(handykit::GetBitmapDataRect(canvas, rect, false));
    EXPECT_EQ(rect, (Rect{0, 0, 4, 3}));
    EXPECT_TRUE(handykit::GetBitmapDataRect(canvas, rect, true));
    EXPECT_EQ(rect, (Rect{1, 1, 2, 2}));

    rect = Untouched;
    EXPECT_FALSE(handykit::GetBitmapDataRect(canvasFrom({"P0Q"}), rect, true));
    EXPECT_EQ(rect, Untouched);
}

TEST(GetBitmapRectByPixel, BoundsOneIndexOnly) {
    const QImage canvas = canvasFrom({"1020", "0020", "1001"});
    Rect area{0, 0, 4, 3};
    EXPECT_TRUE(handykit::GetBitmapRectByPixel(canvas, 2, area));
    EXPECT_EQ(area, (Rect{2, 0, 3, 2}));
    // Index 1 also stands at column 0 of row 0, but this area starts at row 1, so only the two
    // cells of row 2 count.
    area = {-1, 1, 9, 9};
    EXPECT_TRUE(handykit::GetBitmapRectByPixel(canvas, 1, area));
    EXPECT_EQ(area, (Rect{0, 2, 4, 3}));
    area = {0, 0, 4, 3};
    EXPECT_FALSE(handykit::GetBitmapRectByPixel(canvas, 5, area));
    EXPECT_EQ(area, (Rect{0, 0, 4, 3}));
}

TEST(GetBitmapLineByPixel, FollowsTheRunOfThePointsIndex) {
    const struct {
        const char* name;
        QPoint point;
        bool found;
        // Left and right are half-open, but top and bottom both name the row itself: the 2s in
        // columns 1 to 3 of row 0 give {1, 0, 4, 0}.
        Rect expected;
    } cases[] = {
        {"middle of a run", {2, 0}, true, {1, 0, 4, 0}},
        {"last cell of the row", {5, 0}, true, {5, 0, 6, 0}},
        {"blank run at the start", {0, 0}, true, {0, 0, 1, 0}},
        {"second row", {3, 1}, true, {0, 1, 6, 1}},
        {"outside", {6, 0}, false, Untouched},
        {"negative", {-1, 0}, false, Untouched},
    };
    const QImage canvas = canvasFrom({"022203", "111111"});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Rect line = Untouched;
        EXPECT_EQ(handykit::GetBitmapLineByPixel(canvas, test.point, line), test.found);
        EXPECT_EQ(line, test.expected);
    }
}

// Zero is the answer for a blank cell as well as for a point off the canvas or a null image, so a
// caller cannot tell these apart by the value.
TEST(GetPixelColor, ReadsCanvasCellsAndGivesZeroOtherwise) {
    const QImage canvas = canvasFrom({"03", "Q0"});
    EXPECT_EQ(handykit::GetPixelColor(canvas, 1, 0), 3);
    EXPECT_EQ(handykit::GetPixelColor(canvas, 0, 1), 250);
    EXPECT_EQ(handykit::GetPixelColor(canvas, 2, 0), 0);
    EXPECT_EQ(handykit::GetPixelColor(canvas, 0, -1), 0);
    EXPECT_EQ(handykit::GetPixelColor(QImage(), 0, 0), 0);
}
