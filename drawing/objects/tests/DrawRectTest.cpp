/*
 * Checks the box-shaped drawing objects, which are rectangle, ellipse, rounded rectangle, diamond
 * and line, and the text object built on them. Shapes made by shapeOf are painted by paintedCells
 * into rows of '#' and '.', which are compared with rows drawn by hand. Further cases cover
 * handles, hits, archive records, clones and the picture of a shape. The text cases follow its
 * size, its archive and its painted pixels, and run on a started settings store.
 */
#include "drawing/document/DrawObjProp.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawText.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "platform/archive/Archive.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

namespace {

using platform::Rect;
using sketchkit::CDrawRect;
using sketchkit::CDrawText;
using Rows = std::vector<std::string>;

// Opaque blue. Full alpha matters, because the tests tell a painted pixel from a clear one by its
// alpha.
constexpr QRgb kRectInk = 0xFF0000FF;

// The position is passed on as it is, with left and right in either order, since for a line the
// order tells start from end. The width is narrowed to one byte, so it has to stay within 0 to
// 255.
std::unique_ptr<CDrawRect> shapeOf(int kind, Rect position, bool filled = false, int width = 1) {
    auto shape = std::make_unique<CDrawRect>(position, kind);
    shape->InitObject(sketchkit::DrawObjPropTag{
        .lineWidth = static_cast<std::uint8_t>(width), .colour = kRectInk, .filled = filled});
    return shape;
}

// The cells an object paints as the embedding paints it: aliased, one pixel
// per cell, on a clear ARGB picture; '#' for a painted cell.
Rows paintedCells(sketchkit::CDrawObj& object, QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The painter has to finish before the pixels are read, hence the inner scope.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        object.Draw(painter);
    }
    Rows rows;
    for (int y = 0; y < size.height(); ++y) {
        // The reference stays good while the row is filled, because the next row is not added
        // until this one is done.
        std::string& row = rows.emplace_back();
        for (int x = 0; x < size.width(); ++x) {
            row += qAlpha(picture.pixel(x, y)) != 0 ? '#' : '.';
        }
    }
    return rows;
}

// The defaults let a case name just what matters to it: a corner of 16 x 16 and no fill. The name
// also becomes the test's name and may hold only letters, digits and underscores.
struct GoldenCase {
    const char* name;
    int kind;
    Rect position;
    QSize corner = {16, 16};
    bool filled = false;
    Rows cells;
};

class DrawRectGolden : public testing::TestWithParam<GoldenCase> {};

// A box {1, 1, 5, 3} is 4 wide and 2 high and paints 5 x 3 cells, since both edges are drawn.
// Given as {5, 3, 1, 1} it must paint the same rows. A diamond with an odd number of cells across
// ends in one cell at the top, as with 7, and one with an even number ends in two, as with 8.
TEST_P(DrawRectGolden, PaintsItsOwnCells) {
    const GoldenCase& golden = GetParam();
    const auto shape = shapeOf(golden.kind, golden.position, golden.filled);
    shape->SetCornerSize(golden.corner);
    // The picture takes its size from the expected rows, so a case needs at least one row and rows
    // of equal length. The clear border round each shape catches a cell painted outside it.
    const QSize size(static_cast<int>(golden.cells.front().size()),
                     static_cast<int>(golden.cells.size()));
    EXPECT_EQ(paintedCells(*shape, size), golden.cells);
}

// Boxes from (1, 1); the cell size of each is one more than its position's
// width and height.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawRectGolden,
    testing::Values(
        GoldenCase{.name = "rectangle_5x3",
                   .kind = CDrawRect::kRectangle,
                   .position = {1, 1, 5, 3},
                   .cells = {".......", ".#####.", ".#...#.", ".#####.", "......."}},
        GoldenCase{.name = "rectangle_drawn_up_and_left",
                   .kind = CDrawRect::kRectangle,
                   .position = {5, 3, 1, 1},
                   .cells = {".......", ".#####.", ".#...#.", ".#####.", "......."}},
        GoldenCase{.name = "filled_rectangle_covers_its_edges",
                   .kind = CDrawRect::kRectangle,
                   .position = {1, 1, 5, 3},
                   .filled = true,
                   .cells = {".......", ".#####.", ".#####.", ".#####.", "......."}},
        GoldenCase{.name = "ellipse_5x3",
                   .kind = CDrawRect::kEllipse,
                   .position = {1, 1, 5, 3},
                   .cells = {".......", "..###..", ".#...#.", "..###..", "......."}},
        GoldenCase{
            .name = "ellipse_9x7",
            .kind = CDrawRect::kEllipse,
            .position = {1, 1, 9, 7},
            .cells = {"...........", "...#####...", "..#.....#..", ".#.......#.", ".#.......#.",
                      ".#.......#.", "..#.....#..", "...#####...", "..........."}},
        GoldenCase{.name = "filled_ellipse_leaves_its_right_and_bottom_edge_to_the_outline",
                   .kind = CDrawRect::kEllipse,
                   .position = {1, 1, 5, 3},
                   .filled = true,
                   .cells = {".......", "..###..", ".#####.", "..###..", "......."}},
        GoldenCase{
            .name = "rounded_corner_larger_than_the_box_takes_half_of_it",
            .kind = CDrawRect::kRoundRectangle,
            .position = {1, 1, 6, 4},
            .corner = {40, 40},
            .cells = {"........", "..####..", ".#....#.", ".#....#.", "..####..", "........"}},
        GoldenCase{.name = "rounded_rectangle",
                   .kind = CDrawRect::kRoundRectangle,
                   .position = {1, 1, 11, 8},
                   .corner = {6, 6},
                   .cells = {".............", "...#######...", "..#.......#..", ".#.........#.",
                             ".#.........#.", ".#.........#.", ".#.........#.", "..#.......#..",
                             "...#######...", "............."}},
        GoldenCase{.name = "diamond_of_even_sides",
                   .kind = CDrawRect::kDiamond,
                   .position = {1, 1, 7, 5},
                   .cells = {".........", "....#....", "..##.##..", ".#.....#.", "..##.##..",
                             "....#....", "........."}},
        GoldenCase{.name = "diamond_of_odd_sides",
                   .kind = CDrawRect::kDiamond,
                   .position = {1, 1, 8, 6},
                   .cells = {"..........", "....##....", "..##..##..", ".#......#.", ".#......#.",
                             "..##..##..", "....##....", ".........."}},
        GoldenCase{.name = "diamond_of_odd_width_even_height",
                   .kind = CDrawRect::kDiamond,
                   .position = {1, 1, 6, 5},
                   .cells = {"........", "...##...", "..####..", ".#....#.", "..####..", "...##...",
                             "........"}}),
    [](const testing::TestParamInfo<GoldenCase>& param) { return std::string(param.param.name); });

struct LineCase {
    const char* name;
    Rect position;
};

class DrawRectLines : public testing::TestWithParam<LineCase> {};

// A thin line covers the same cells whichever end it is drawn from, both
// ends included.
TEST_P(DrawRectLines, CoverTheSameCellsBothWays) {
    // The ends are taken as they stand and not put in order, so the height of a line that goes up
    // is negative.
    const Rect forward = GetParam().position;
    const Rect backward{forward.right, forward.bottom, forward.left, forward.top};
    const auto line = shapeOf(CDrawRect::kLine, forward);
    const auto reversed = shapeOf(CDrawRect::kLine, backward);
    const Rows cells = paintedCells(*line, {10, 10});
    EXPECT_EQ(paintedCells(*reversed, {10, 10}), cells);
    // Rows come first, so the y of the end picks the string and its x the character.
    EXPECT_EQ(cells[static_cast<std::size_t>(forward.top)][static_cast<std::size_t>(forward.left)],
              '#');
    EXPECT_EQ(
        cells[static_cast<std::size_t>(forward.bottom)][static_cast<std::size_t>(forward.right)],
        '#');
    int painted = 0;
    for (const std::string& row : cells) {
        painted += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    }
    // {1, 1, 8, 4} is 7 wide and 3 high and must paint 7 + 1 = 8 cells, and {6, 1, 2, 8} with
    // width -4 and height 7 also paints 8. A gap would lower the count, and a doubled corner cell
    // would raise it.
    const auto longer = std::max(std::abs(forward.width()), std::abs(forward.height()));
    EXPECT_EQ(painted, longer + 1) << "one cell a step along the longer axis";
}

// Directions not listed, such as left or straight up, are covered by the reversed line in each
// case.
INSTANTIATE_TEST_SUITE_P(
    EveryDirection, DrawRectLines,
    testing::Values(LineCase{"right", {1, 4, 8, 4}}, LineCase{"down", {4, 1, 4, 8}},
                    LineCase{"down_right", {1, 1, 8, 8}}, LineCase{"up_right", {1, 8, 8, 1}},
                    LineCase{"shallow_down_right", {1, 1, 8, 4}},
                    LineCase{"shallow_up_right", {1, 4, 8, 1}},
                    LineCase{"steep_down_right", {1, 1, 3, 8}},
                    LineCase{"steep_down_left", {6, 1, 2, 8}}),
    [](const testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// Start and end are the same cell, so there is no length to stroke. A pen of width 3 leaves a
// block of 3 x 3 cells round (2, 2).
TEST(DrawRectLine, APointIsADotOfThePen) {
    const auto dot = shapeOf(CDrawRect::kLine, {2, 2, 2, 2}, false, 3);
    EXPECT_EQ(paintedCells(*dot, {5, 5}), (Rows{".....", ".###.", ".###.", ".###.", "....."}));
}

TEST(DrawRectLine, ADashedDiagonalStepsBackFromItsEnd) {
    const auto line = shapeOf(CDrawRect::kLine, {0, 0, 5, 2});
    // One cell on and one cell off.
    line->SetDash(1, 1);
    // Its presence is what switches the pattern on. Its white does not reach the cells skipped
    // here, which stay clear.
    QImage back(2, 2, QImage::Format_ARGB32);
    back.fill(Qt::white);
    line->SetBackImage(back);
    // From (5, 2): steps 0, 2 and 4 are drawn, at x 5, 3 and 1, the rows
    // floor(2 - 0.4 k + 0.5): 2, 1 and 0.
    EXPECT_EQ(paintedCells(*line, {6, 3}), (Rows{".#....", "...#..", ".....#"}));
}

TEST(DrawRectLine, APatternedLineIsSolidWithoutABackImage) {
    const auto line = shapeOf(CDrawRect::kLine, {0, 0, 5, 0});
    line->SetDash(1, 1);
    // The dash is set but there is no back image yet, so all six cells are painted.
    EXPECT_EQ(paintedCells(*line, {6, 1}), Rows{"######"});
    QImage back(2, 2, QImage::Format_ARGB32);
    back.fill(Qt::white);
    line->SetBackImage(back);
    // Counting starts at the end, x 5, so the cells 5, 3 and 1 are painted and the start cell
    // stays clear.
    EXPECT_EQ(paintedCells(*line, {6, 1}), Rows{".#.#.#"}) << "every other cell from the end";
}

TEST(DrawRectHandles, LinesHaveTheirTwoEndsAndRoundedRectanglesACornerHandle) {
    // A line has no box handles: handle 1 is its start and handle 2 its end, at exactly the given
    // points.
    const CDrawRect line(Rect{2, 3, 9, 7}, CDrawRect::kLine);
    EXPECT_EQ(line.GetHandleCount(), 2);
    EXPECT_EQ(line.GetHandle(1), QPoint(2, 3));
    EXPECT_EQ(line.GetHandle(2), QPoint(9, 7));
    CDrawRect rounded(Rect{0, 0, 20, 10}, CDrawRect::kRoundRectangle);
    EXPECT_EQ(rounded.GetHandleCount(), 9);
    // The corner is still the default 16 x 16, so the handle lies at 20 - 8 = 12 and 10 - 8 = 2.
    EXPECT_EQ(rounded.GetHandle(9), QPoint(12, 2)) << "right and bottom less half the corner";
    // The drag works the other way round: twice the distance from the right and bottom edges, 2 x
    // (20 - 18) = 4 and 2 x (10 - 9) = 2.
    rounded.MoveHandleTo(9, {18, 9}, false, nullptr);
    EXPECT_EQ(rounded.GetCornerSize(), QSize(4, 2));
    // Here the distances would give 50 and 30, which are cut to the box's 20 and 10.
    rounded.MoveHandleTo(9, {-5, -5}, false, nullptr);
    EXPECT_EQ(rounded.GetCornerSize(), QSize(20, 10)) << "at most the box";
    EXPECT_EQ(CDrawRect(Rect{0, 0, 4, 4}).GetHandleCount(), 8);
}

TEST(DrawRectHandles, DraggingHandleFiveLeavesTheBoxACellInsideThePointer) {
    CDrawRect box(Rect{2, 2, 5, 5}, CDrawRect::kEllipse);
    // Handle 5 is the bottom right corner. The shape paints its right and bottom edge cells too,
    // so the box ends one less than the pointer, at 9 and 7.
    box.MoveHandleTo(5, {10, 8}, false, nullptr);
    EXPECT_EQ(box.GetRect(), (Rect{2, 2, 9, 7}));
}

TEST(DrawRectHandles, ASquareLineDragStaysVertical) {
    CDrawRect line(Rect{4, 4, 4, 4}, CDrawRect::kLine);
    // Handle 0 moves the start. With the square flag the pointer's x of 9 is ignored in favour of
    // the other end's 4, and just the y follows.
    line.MoveHandleTo(0, {9, 1}, true, nullptr);
    EXPECT_EQ(line.GetRect(), (Rect{4, 1, 4, 4})) << "the start takes the end's column";
    // Without the flag the end goes exactly to the pointer, with no cell taken off as there is for
    // an ellipse.
    line.MoveHandleTo(2, {7, 9}, false, nullptr);
    EXPECT_EQ(line.GetRect(), (Rect{4, 1, 7, 9}));
}

TEST(DrawRectHits, ALineIsHitInABandRoundIt) {
    const CDrawRect line(Rect{0, 0, 40, 0}, CDrawRect::kLine);
    // Line width 1: a band of (1 + 10) / 2 = 5 cells each side.
    EXPECT_TRUE(line.Intersects(Rect{20, 4, 21, 5}));
    EXPECT_FALSE(line.Intersects(Rect{20, 6, 21, 7}));
    // The band also stops lengthwise: the line ends at x 40 and 5 cells more reach 45.
    EXPECT_FALSE(line.Intersects(Rect{46, 0, 47, 1})) << "not past its end";
}

TEST(DrawRectHits, ShapesAreHitInsideTheirOwnArea) {
    const CDrawRect ellipse(Rect{0, 0, 20, 20}, CDrawRect::kEllipse);
    EXPECT_TRUE(ellipse.Intersects(Rect{9, 9, 11, 11}));
    // The nearest corner of the probe, (2, 2), is about 11.3 cells from the centre (10, 10),
    // beyond the radius of 10.
    EXPECT_FALSE(ellipse.Intersects(Rect{0, 0, 2, 2})) << "outside the curve in the corner";
    const CDrawRect diamond(Rect{0, 0, 20, 20}, CDrawRect::kDiamond);
    // The diamond's upper left side runs from (10, 0) to (0, 10), where x + y = 10. This probe
    // gets to 3 + 3 = 6 and stays outside, while the next one lies round the top tip.
    EXPECT_FALSE(diamond.Intersects(Rect{0, 0, 3, 3}));
    EXPECT_TRUE(diamond.Intersects(Rect{8, 1, 12, 3}));
    // A plain rectangle is hit in its corner as well, and inside although it is not filled.
    EXPECT_TRUE(CDrawRect(Rect{0, 0, 20, 20}).Intersects(Rect{0, 0, 2, 2}));
}

TEST(DrawRectArchive, KeepsKindAndCornerButNotTheDash) {
    CDrawRect shape(Rect{1, 2, 30, 40}, CDrawRect::kRoundRectangle);
    shape.SetCornerSize({7, 9});
    shape.SetDash(3, 2);
    platform::ArchiveWriter writer;
    shape.Serialize(writer);
    // The base part is written on its own to find out where the rectangle's own bytes begin.
    platform::ArchiveWriter base;
    shape.CDrawObj::Serialize(base);
    // Stops the test on a mismatch, because the next check cuts the bytes at this place. They are
    // the kind and then the corner's width and height, each four bytes with the low byte first: 7
    // and 9.
    ASSERT_EQ(writer.data().size(), base.data().size() + 9) << "kind 1 byte, corner 8 bytes";
    EXPECT_EQ(writer.data().mid(base.data().size()), QByteArray::fromHex("01"
                                                                         "07000000"
                                                                         "09000000"));
    platform::ArchiveReader reader(writer.data());
    CDrawRect read;
    read.Serialize(reader, nullptr);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.GetKind(), CDrawRect::kRoundRectangle);
    EXPECT_EQ(read.GetCornerSize(), QSize(7, 9));
    EXPECT_EQ(read.GetRect(), shape.GetRect());
    // The dash of 3 and 2 is not in the record, so the object read keeps its starting values, 1 on
    // and 0 off, which is a solid line.
    EXPECT_EQ(read.GetDashOn(), 1);
    EXPECT_EQ(read.GetDashOff(), 0);
}

TEST(DrawRectClone, IsARectangleOfTheSameKindWithTheDashBackAtSolid) {
    CDrawRect shape(Rect{1, 2, 3, 4}, CDrawRect::kDiamond);
    shape.SetCornerSize({5, 6});
    // Set on the source so that the check for 0 below shows the dash being left out and not merely
    // unset.
    shape.SetDash(2, 2);
    const std::unique_ptr<sketchkit::CDrawObj> clone = shape.Clone();
    const auto* rect = dynamic_cast<const CDrawRect*>(clone.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetKind(), CDrawRect::kDiamond);
    EXPECT_EQ(rect->GetCornerSize(), QSize(5, 6));
    EXPECT_EQ(rect->GetDashOff(), 0);
}

// Painted through Draw, this box would cover 5 x 4 cells. The picture has the box's own size of 4
// x 3, so the shape has to be drawn a cell smaller for its right and bottom edges to fall inside.
TEST(DrawRectBitmap, DrawsTheShapeIntoAPictureOfItsSize) {
    const auto shape = shapeOf(CDrawRect::kRectangle, {0, 0, 4, 3});
    const QImage picture = shape->GetBitmap();
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(0, 0), kRectInk);
    EXPECT_EQ(picture.pixel(3, 2), kRectInk) << "the outline reaches the picture's last cell";
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);
}

class DrawTextObject : public StartedStore {};

TEST_F(DrawTextObject, AnEmptyTextBoxWidensToFitItsFrame) {
    drawtest::TestDocument document;
    drawtest::TestEditView view(document);
    CDrawText text(Rect{10, 10, 11, 11});
    // A new text object already holds a text of its own, so it has to be emptied to measure the
    // frame alone.
    text.SetText({});
    text.SetLineWidth(2);
    text.RecalcSize(&view);
    // The line width counts four times on each axis. With 2 the width is 4 + 4 + 4 + 4 + 8 = 24
    // and the height 9 + 4 + 4 + 4 + 2 = 23, so the box ends at (34, 33).
    const int lw = 2;
    EXPECT_EQ(text.GetRect(),
              (Rect{10, 10, 10 + 4 + 2 * lw + 4 + 2 * lw + 8, 10 + 9 + 2 * lw + 4 + 2 * lw + 2}));
}

// Text is measured with the help of the view. With none given the box is left alone, and the call
// is still allowed.
TEST_F(DrawTextObject, WithoutAViewItKeepsItsSize) {
    CDrawText text(Rect{10, 10, 11, 11});
    text.RecalcSize(nullptr);
    EXPECT_EQ(text.GetRect(), (Rect{10, 10, 11, 11}));
}

TEST_F(DrawTextObject, RoundTripsThroughTheArchiveWithTheFlagsLowByte) {
    CDrawText text(Rect{1, 2, 60, 30});
    text.SetText(u"Knit 两行"_qs);
    text.SetFrame(CDrawText::kFrameEllipse);
    text.SetTextColor(0x00123456);
    text.SetCharFormat({.face = u"SimSun"_qs, .heightTwips = 300}, nullptr);
    text.SetTextAlignment(1);
    platform::ArchiveWriter writer;
    text.Serialize(writer);
    platform::ArchiveReader reader(writer.data());
    CDrawText read;
    read.Serialize(reader, nullptr);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.GetText(), text.GetText());
    EXPECT_EQ(read.GetFrame(), CDrawText::kFrameEllipse);
    // The frame also sets the kind of the underlying shape, and both agree again after reading.
    EXPECT_EQ(read.GetKind(), CDrawRect::kEllipse);
    // The colour was given without alpha and comes back opaque.
    EXPECT_EQ(read.GetTextColor(), 0xFF123456);
    EXPECT_EQ(read.GetFontName(), u"SimSun"_qs);
    // A point is 20 twips, so 300 twips are 15 points.
    EXPECT_EQ(read.GetFontSize(), 15);
    EXPECT_EQ(read.GetTextAlignment(), 1);
    // 4096 is 0x1000 and its low byte is zero, so a text read back does not have the flags it was
    // written with.
    EXPECT_EQ(read.GetFormatFlags(), 0) << "4096 keeps only its low byte, so the text wraps";
}

TEST_F(DrawTextObject, ClonesAsTextWithItsFont) {
    CDrawText text(Rect{1, 2, 60, 30});
    text.SetCharFormat({.face = u"SimSun"_qs, .heightTwips = 200}, nullptr);
    const std::unique_ptr<sketchkit::CDrawObj> clone = text.Clone();
    const auto* copy = dynamic_cast<const CDrawText*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // No text was set, so the copy shows the one a new object starts with.
    EXPECT_EQ(copy->GetText(), u"Text"_qs);
    EXPECT_EQ(copy->GetCharFormat(),
              (sketchkit::CharFormat{.face = u"SimSun"_qs, .heightTwips = 200}));
}

TEST_F(DrawTextObject, DrawsItsTextInTheFillColourWithoutSmoothing) {
    CDrawText text(Rect{0, 0, 60, 30});
    text.InitObject(sketchkit::DrawObjPropTag{.lineWidth = 1, .colour = kRectInk});
    text.SetText(u"H"_qs);
    QImage picture(60, 30, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // No render hint is changed here, and a QPainter smooths text unless told not to, so the
        // object itself has to turn the smoothing off.
        text.Draw(painter);
    }
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Each pixel is either the full ink or fully clear; a smoothed edge would leave shades
            // between the two.
            EXPECT_TRUE(pixel == kRectInk || qAlpha(pixel) == 0) << "no blended pixel";
            inked += pixel == kRectInk ? 1 : 0;
        }
    }
    // Without this the loop would also pass on an empty picture. The bound is low because the
    // exact count depends on the font in use.
    EXPECT_GT(inked, 10);
}

}  // namespace
