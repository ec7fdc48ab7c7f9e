/*
 * Checks copying and moving rectangles of cells from canvas to canvas, between plain byte buffers
 * and within one canvas. Rectangles and target points may reach outside either side; the part
 * outside is dropped and the rest still lands where it belongs. In protected mode the indices
 * above 200 are reserved: the canvas copy neither takes them from the source nor overwrites them
 * in the target, while the buffer copy only skips them in the source. The last test holds both
 * copies against that rule, worked out cell by cell.
 */
#include "utility/bitmap/BitmapCopy.h"

#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

using platform::Rect;
using Rows = std::vector<std::string>;

TEST(CopyBitmap, CopiesRectangleToPointClippingBothCanvases) {
    const struct {
        const char* name;
        // Clipping the rectangle must shift the target by the same amount. With {-1, -1, 9, 9}
        // copied to (1, 1), the source cell (0, 0) is one in from the corner and lands on (2, 2),
        // which leaves room only for 0, 1, 3 and 4.
        Rect rect;
        // With (-1, -1) the first row and column fall off the canvas, and 4 and 5 land in its
        // top-left corner. At the largest int, adding any width to the point would overflow.
        QPoint point;
        Rows expected;
    } cases[] = {
        {"inside", {1, 0, 3, 2}, {0, 1}, {"0000", "1200", "4500", "0000"}},
        {"rectangle larger than the source",
         {-1, -1, 9, 9},
         {1, 1},
         {"0000", "0000", "0001", "0034"}},
        {"target partly outside", {0, 0, 3, 2}, {2, 3}, {"0000", "0000", "0000", "0001"}},
        {"negative point", {0, 0, 3, 2}, {-1, -1}, {"4500", "0000", "0000", "0000"}},
        {"far outside",
         {0, 0, 3, 2},
         {std::numeric_limits<int>::max(), 0},
         {"0000", "0000", "0000", "0000"}},
        {"inverted rectangle", {3, 2, 0, 0}, {0, 0}, {"0000", "0000", "0000", "0000"}},
    };
    const QImage source = canvasFrom({"012", "345"});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QImage target = canvasFrom({"0000", "0000", "0000", "0000"});
        handykit::CopyBitmap(source, target, test.rect, test.point, false);
        EXPECT_EQ(vektest::textOfCanvas(target), test.expected);
    }
}

TEST(CopyBitmap, ProtectKeepsReservedTargetCellsAndSkipsReservedSourceCells) {
    const QImage source = canvasFrom({"PH12"});
    QImage target = canvasFrom({"00Q0"});
    // Cell by cell: P is reserved and skipped, H is copied, the 1 is held off by the Q in the
    // target, and the 2 is copied, which gives 0HQ2.
    handykit::CopyBitmap(source, target, {0, 0, 4, 1}, {0, 0}, true);
    EXPECT_EQ(vektest::textOfCanvas(target), Rows{"0HQ2"});

    QImage unprotected = canvasFrom({"00Q0"});
    handykit::CopyBitmap(source, unprotected, {0, 0, 4, 1}, {0, 0}, false);
    EXPECT_EQ(vektest::textOfCanvas(unprotected), Rows{"PH12"});
}

TEST(CopyBitmap, LeavesNonCanvasTargetsAlone) {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(0u);
    // QImage copies share their data until one is written, so a write to picture would leave this
    // copy as it was and the comparison would show it.
    const QImage before = picture;
    handykit::CopyBitmap(canvasFrom({"12", "34"}), picture, {0, 0, 2, 2}, {0, 0}, false);
    EXPECT_EQ(picture, before);
    QImage target = canvasFrom({"00"});
    handykit::CopyBitmap(QImage(), target, {0, 0, 2, 1}, {0, 0}, false);
    EXPECT_EQ(vektest::textOfCanvas(target), Rows{"00"});
}

TEST(CopyBitmapData, ProtectOnlySkipsReservedSourceCells) {
    const std::vector<std::uint8_t> source{201, 200, 1, 2};
    std::vector<std::uint8_t> target{0, 0, 250, 0, 9, 9};
    // The arguments are source, target, rectangle, source size, target point and target size. The
    // 201 is skipped, 200 and 1 are copied, and the 2 falls past the target's width of 3. The
    // reserved 250 in the target is overwritten, unlike in the canvas copy.
    handykit::CopyBitmapData(source, target, {0, 0, 4, 1}, {4, 1}, {0, 0}, {3, 2}, true);
    EXPECT_EQ(target, (std::vector<std::uint8_t>{0, 200, 1, 0, 9, 9}));
    // The target is 3 wide, so the point (1, 1) is byte 1 * 3 + 1 = 4, and the cells 1 and 2
    // replace the two 9s.
    handykit::CopyBitmapData(source, target, {2, 0, 4, 1}, {4, 1}, {1, 1}, {3, 2}, false);
    EXPECT_EQ(target, (std::vector<std::uint8_t>{0, 200, 1, 0, 1, 2}));
}

TEST(CopyBitmapData, RefusesBuffersSmallerThanTheirSize) {
    const std::vector<std::uint8_t> source{1, 2, 3};
    std::vector<std::uint8_t> target(4, 0);
    handykit::CopyBitmapData(source, target, {0, 0, 2, 2}, {2, 2}, {0, 0}, {2, 2}, false);
    // The buffer is measured against the stated size, not against the rectangle: one cell would
    // fit, but 3 by 3 needs 9 bytes and the target has 4.
    handykit::CopyBitmapData(source, target, {0, 0, 1, 1}, {1, 1}, {0, 0}, {3, 3}, false);
    EXPECT_EQ(target, std::vector<std::uint8_t>(4, 0));
}

TEST(MoveBitmap, MovesWithAndWithoutClearingInEveryDirection) {
    const struct {
        const char* name;
        Rect rect;
        QPoint point;
        // Clearing blanks only the cells of the old place that the moved block does not cover.
        // Moving right by one leaves column 0 of the block uncovered, so 1230 becomes 0123 when
        // cleared and 1123 when not.
        bool clear;
        Rows expected;
    } cases[] = {
        {"right by one, cleared", {0, 0, 3, 3}, {1, 0}, true, {"0123", "0456", "0789"}},
        {"right by one, kept", {0, 0, 3, 3}, {1, 0}, false, {"1123", "4456", "7789"}},
        {"left by one, cleared", {1, 0, 3, 3}, {0, 0}, true, {"2300", "5600", "8900"}},
        {"down by one, cleared", {0, 0, 3, 3}, {0, 1}, true, {"0000", "1230", "4560", "7890"}},
        {"up and left, cleared", {1, 1, 3, 3}, {0, 0}, true, {"5630", "8900", "7000", "0000"}},
        {"partly off the canvas", {0, 0, 3, 3}, {2, 2}, true, {"0000", "0000", "0012", "0045"}},
        {"rectangle beyond the canvas",
         {2, 2, 9, 9},
         {0, 0},
         true,
         {"9030", "0060", "7800", "0000"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Source and target overlap in these moves, so cells must not be overwritten before they
        // have been read. Blank cells move too: in the last case the row 90 replaces 12.
        QImage canvas = canvasFrom({"1230", "4560", "7890", "0000"});
        EXPECT_EQ(handykit::MoveBitmap(canvas, test.rect, test.point, test.clear),
                  handykit::MoveDone);
        Rows expected = test.expected;
        // The cases list the fourth row only where something reaches it; elsewhere it is filled in
        // as blank.
        expected.resize(4, "0000");
        EXPECT_EQ(vektest::textOfCanvas(canvas), expected);
    }
}

TEST(MoveBitmap, ReportsNothingToDoAndInvalidBitmaps) {
    QImage canvas = canvasFrom({"12"});
    // Moving a block onto its own place must return before any clearing, or the cells would be
    // wiped.
    EXPECT_EQ(handykit::MoveBitmap(canvas, {0, 0, 2, 1}, {0, 0}, true), handykit::MoveNothingToDo);
    EXPECT_EQ(vektest::textOfCanvas(canvas), Rows{"12"});
    QImage none;
    EXPECT_EQ(handykit::MoveBitmap(none, {0, 0, 2, 1}, {1, 0}, true), handykit::MoveInvalidBitmap);
    QImage picture(2, 1, QImage::Format_RGB32);
    EXPECT_EQ(handykit::MoveBitmap(picture, {0, 0, 2, 1}, {1, 0}, true),
              handykit::MoveInvalidBitmap);
}

TEST(CopyAndMoveBitmap, ClipOrRefuseRectanglesWithFarCorners) {
    constexpr int kIntMin = std::numeric_limits<int>::min();
    constexpr int kIntMax = std::numeric_limits<int>::max();
    const Rows canvas{"1230", "4560", "7890"};
    const struct {
        const char* name;
        // These edges make width, height and the offset to the target too large for an int. An
        // inverted rectangle has to count as empty and not wrap round into a huge one.
        Rect rect;
        Rows copied;  // onto a blank canvas, the rectangle's top-left at (1, 0)
        // A block that lands off the canvas still has its old place cleared. With the left edge at
        // the smallest int, columns 0 and 1 of row 1 are blanked and 4560 becomes 0060, while
        // nothing arrives anywhere.
        Rows moved;   // to (1, 0), its old place cleared
    } cases[] = {
        {"bottom far above the top", {0, 2, 6, kIntMin}, {"0000", "0000", "0000"}, canvas},
        {"right far left of the left", {kIntMax, 0, kIntMin, 3}, {"0000", "0000", "0000"}, canvas},
        {"every int, landing far away",
         {kIntMin, kIntMin, kIntMax, kIntMax},
         {"0000", "0000", "0000"},
         {"0000", "0000", "0000"}},
        {"left at the smallest int",
         {kIntMin, 1, 2, 2},
         {"0000", "0000", "0000"},
         {"1230", "0060", "7890"}},
        {"right and bottom at the largest int",
         {1, 1, kIntMax, kIntMax},
         {"0560", "0890", "0000"},
         {"1560", "4890", "7000"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage source = canvasFrom(canvas);
        QImage target = canvasFrom({"0000", "0000", "0000"});
        handykit::CopyBitmap(source, target, test.rect, {1, 0}, true);
        EXPECT_EQ(vektest::textOfCanvas(target), test.copied);

        std::vector<std::uint8_t> cells(12, 0);
        // Rows of four cells need no padding in a QImage, so the 12 bytes lie in one piece and can
        // be used as a plain 4 by 3 buffer.
        handykit::CopyBitmapData({source.constBits(), 12}, cells, test.rect, {4, 3}, {1, 0}, {4, 3},
                                 true);
        EXPECT_EQ(cells, (std::vector<std::uint8_t>(target.constBits(), target.constBits() + 12)));

        QImage moved = canvasFrom(canvas);
        // The result is MoveDone even for an empty rectangle; MoveNothingToDo is for a block that
        // stays in its place.
        EXPECT_EQ(handykit::MoveBitmap(moved, test.rect, {1, 0}, true), handykit::MoveDone);
        EXPECT_EQ(vektest::textOfCanvas(moved), test.moved);
    }
}

// Every pair of source and target index, over runs of cells of many offsets
// and widths, against the rule cell by cell.
TEST(CopyBitmap, ProtectedCopiesKeepTheRuleForEveryPairOfIndicesAndRunLength) {
    // With a side of 256, column x holds source index x and row y holds target index y, so each
    // pair meets in exactly one cell. It is also a multiple of four, so the rows have no padding
    // and can be read as one block.
    constexpr int Side = 256;
    QImage source(Side, Side, QImage::Format_Indexed8);
    QImage before(Side, Side, QImage::Format_Indexed8);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            source.scanLine(y)[x] = static_cast<std::uint8_t>(x);
            before.scanLine(y)[x] = static_cast<std::uint8_t>(y);
        }
    }
    const auto cellsOf = [](const QImage& image) {
        return std::vector<std::uint8_t>(image.constBits(), image.constBits() + Side * Side);
    };
    const auto reserved = [](int index) { return index > 200; };
    // The start columns shift the runs against block boundaries; from 211 on, each source cell is
    // reserved.
    for (const int left : {0, 7, 211}) {
        // Short runs, a block or two and a tail, and the rest of the row.
        std::vector<int> widths(static_cast<std::size_t>(std::min(41, Side - left)));
        std::iota(widths.begin(), widths.end(), 0);
        // The widths run from 0, an empty rectangle, to 40, and then to the end of the row, which
        // is 249 cells from column 7.
        widths.push_back(Side - left);
        for (const int width : widths) {
            SCOPED_TRACE(testing::Message() << "columns " << left << " to " << left + width);
            std::vector<std::uint8_t> both = cellsOf(before);
            std::vector<std::uint8_t> sourceOnly = both;
            for (int y = 0; y < Side; ++y) {
                for (int x = left; x < left + width; ++x) {
                    const auto cell = static_cast<std::size_t>(y * Side + x);
                    // The two rules differ only in rows above 200. At row 250, column 10, the
                    // buffer copy writes 10, while the canvas copy keeps 250.
                    sourceOnly[cell] = static_cast<std::uint8_t>(reserved(x) ? y : x);
                    both[cell] = static_cast<std::uint8_t>(reserved(x) || reserved(y) ? y : x);
                }
            }
            const Rect rect{left, 0, left + width, Side};
            QImage target = before.copy();
            handykit::CopyBitmap(source, target, rect, {left, 0}, true);
            EXPECT_EQ(cellsOf(target), both);
            std::vector<std::uint8_t> data = cellsOf(before);
            handykit::CopyBitmapData(cellsOf(source), data, rect, {Side, Side}, {left, 0},
                                     {Side, Side}, true);
            EXPECT_EQ(data, sourceOnly);
        }
    }
}
