/*
 * These tests pin down which cells the air brush and rubber set on an indexed canvas and what
 * bounding rectangle each reports. Each test writes the tool settings first, then builds a stroke,
 * which applies the tool once at its start point, and extends it with SprayAt or EraseAt. Results
 * are read by drawing the object over the untouched canvas and comparing cells. Rectangles have
 * exclusive right and bottom edges throughout.
 */
#include "drawing/objects/DrawAirBrush.h"
#include "drawing/objects/DrawRubber.h"
#include "drawing/tests/CellCanvas.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace drawtest;
using platform::Rect;
using sketchkit::CDrawAirBrush;
using sketchkit::CDrawRubber;
using Text = std::vector<std::string>;

// The code must differ from the canvas's ground, which reads as 0 in the expected pictures; a cell
// set to its old value would not count as changed.
constexpr std::uint8_t kCode = 5;

// The cells a drawn object changed on `canvas`.
std::set<std::pair<int, int>> changedCells(sketchkit::CDrawObj& object, const QImage& canvas) {
    // The comparison is by palette index, so both images must be indexed and of one size. Cells
    // come out as (x, y) pairs in a set, so the order of painting and repeated hits do not matter.
    const QImage drawn = drawnCells(object, canvas);
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (drawn.pixelIndex(x, y) != canvas.pixelIndex(x, y)) {
                changed.emplace(x, y);
            }
        }
    }
    return changed;
}

// The fixture for air brush tests: a fresh 16 × 9 canvas for each test and a fixed default seed,
// so that a run's random choices repeat.
class AirBrush : public StartedStore {
protected:
    // Parameter 0 is the radius and 1 the density in per cent. Call this before stroke(), because
    // the object starts spraying as it is constructed.
    static void brush(int radius, int density) {
        SetAirBrushParameters(0, radius);
        SetAirBrushParameters(1, density);
    }
    CDrawAirBrush stroke(QPoint point, std::uint32_t seed = 7) {
        // The braced return builds the object in the caller's variable, without a copy or move.
        // The first argument lets the stroke reach the whole canvas.
        return {Rect{0, 0, m_canvas.width(), m_canvas.height()}, point, m_canvas, kCode, seed};
    }

    QImage m_canvas = makeCells({16, 9});
};

TEST_F(AirBrush, RadiusOneSpraysTheFiveCellsOfAPlus) {
    const std::set<std::pair<int, int>> plus = {{4, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 5}};
    // Radii below 2 read as 1.
    for (const int radius : {1, 0, -4}) {
        SCOPED_TRACE(radius);
        brush(radius, 100);
        CDrawAirBrush object = stroke({4, 4});
        // Thirty more sprays at the same point gather the cells that single random sprays may
        // miss, so the result can be compared with the full disc. At radius 1 the diagonal
        // neighbours, such as (3, 3), stay out.
        for (int spray = 0; spray < 30; ++spray) {
            object.SprayAt({4, 4});
        }
        EXPECT_EQ(changedCells(object, m_canvas), plus);
        // The rectangle runs from point - radius to point + radius + 1: 4 - 1 = 3 and 4 + 1 + 1 =
        // 6. It would show a radius of 0 or -4 that was not raised to 1.
        EXPECT_EQ(object.GetRect(), (Rect{3, 3, 6, 6}));
    }
}

TEST_F(AirBrush, EachSpraySetsAtLeastOneCell) {
    // Five cells at 10 per cent is half a cell: still one. Densities below 2
    // read as 1.
    for (const int density : {10, 1, 0, -3}) {
        SCOPED_TRACE(density);
        brush(1, density);
        CDrawAirBrush object = stroke({4, 4});
        // No SprayAt call comes before this, so the one cell is the work of the constructor's
        // spray.
        EXPECT_EQ(changedCells(object, m_canvas).size(), 1u);
    }
}

TEST_F(AirBrush, AStrokeRepeatsForItsSeed) {
    brush(3, 30);
    // Every call builds a new object and replays the same three points, so equal pictures for
    // equal seeds show that nothing carries over from one stroke to the next.
    const auto path = [this](std::uint32_t seed) {
        CDrawAirBrush object = stroke({3, 3}, seed);
        object.SprayAt({6, 4});
        object.SprayAt({9, 5});
        return textOfCanvas(drawnCells(object, m_canvas));
    };
    EXPECT_EQ(path(11), path(11));
    EXPECT_NE(path(11), path(12));
}

TEST_F(AirBrush, SpraysStayOnTheCanvasWhileThePositionGrowsCutToIt) {
    brush(3, 100);
    CDrawAirBrush object = stroke({0, 0});
    // Radius 3 round (0, 0) spans -3 to 4 before the cut, which leaves 0 to 4 on both axes.
    EXPECT_EQ(object.GetRect(), (Rect{0, 0, 4, 4}));
    object.SprayAt({15, 8});
    EXPECT_EQ(object.GetRect(), (Rect{0, 0, 16, 9}));
    for (const auto& [x, y] : changedCells(object, m_canvas)) {
        // The position now covers the whole canvas, but cells may lie only within 3 of either
        // point: up to 3 from the first, from 15 - 3 = 12 and 8 - 3 = 5 for the second. Nothing is
        // sprayed along the way between them.
        EXPECT_TRUE((x <= 3 && y <= 3) || (x >= 12 && y >= 5)) << x << ',' << y;
    }

    // A spray wholly off the canvas sets nothing and adds nothing.
    CDrawAirBrush corner = stroke({1, 1});
    const QImage before = drawnCells(corner, m_canvas);
    corner.SprayAt({-10, 40});
    EXPECT_EQ(corner.GetRect(), (Rect{0, 0, 5, 5}));
    EXPECT_EQ(textOfCanvas(drawnCells(corner, m_canvas)), textOfCanvas(before));
}

TEST_F(AirBrush, MirrorCopyHoldsTheMirrorOfEverySprayedCell) {
    brush(1, 100);
    CDrawAirBrush sprayed = stroke({3, 4});
    for (int spray = 0; spray < 30; ++spray) {
        sprayed.SprayAt({3, 4});
    }
    const std::set<std::pair<int, int>> cells = changedCells(sprayed, m_canvas);
    // Column 2 mirrors to 15 - 2 = 13, which lies just outside the mirrored position because its
    // right edge 13 is exclusive. Without a cell there the wider rectangle expected at the end
    // would prove nothing.
    ASSERT_TRUE(cells.contains({2, 4})) << "the stroke's leftmost column holds a cell";

    // A middle line at 8 mirrors cell x to 15 - x; the view mirrors the
    // position's corners the same way, so (2, 3, 5, 6) becomes (10, 3, 13, 6).
    CDrawAirBrush mirror(Rect{10, 3, 13, 6});
    mirror.CopyPoints(sprayed);
    std::set<std::pair<int, int>> mirrored;
    for (const auto& [x, y] : cells) {
        mirrored.emplace(15 - x, y);
    }
    // The mirror's canvas copy holds the stroke too, but draws only its own area.
    EXPECT_EQ(changedCells(mirror, m_canvas), mirrored);
    // The right edge has grown from 13 to 14 to take in column 13. The left edge stays at 10,
    // though the leftmost mirrored cell is 15 - 4 = 11.
    EXPECT_EQ(mirror.GetRect(), (Rect{10, 3, 14, 6}));
}

TEST_F(AirBrush, WithoutAnEightBitCanvasNothingIsSprayed) {
    brush(2, 100);
    // The same picture with 32-bit pixels has no palette indices to set. The stroke must then keep
    // an empty rectangle as well as draw nothing.
    const QImage colours = m_canvas.convertToFormat(QImage::Format_ARGB32);
    CDrawAirBrush object(Rect{0, 0, 16, 9}, {4, 4}, colours, kCode);
    EXPECT_TRUE(object.GetRect().isEmpty());
    EXPECT_TRUE(changedCells(object, m_canvas).empty());
}

class Rubber : public StartedStore {
protected:
    QImage m_canvas = makeCells({9, 7});
};

// A size s sets the cells up to s - 1 away from the point, while the position reaches s away, one
// cell further on each side. For size 3 at (4, 3) the cells are x 2 to 6 and y 1 to 5, and the
// position is 1 to 8 and 0 to 7. Size 0 sets no cell but still has a position of one cell.
TEST_F(Rubber, SetsASquareOfTwiceTheSizeLessOneCutToTheCanvas) {
    const struct {
        int size;
        QPoint point;
        Rect position;
        Text expected;
    } cases[] = {
        {.size = 3,
         .point = {4, 3},
         .position = {1, 0, 8, 7},
         .expected =
             {
                 "000000000",
                 "005555500",
                 "005555500",
                 "005555500",
                 "005555500",
                 "005555500",
                 "000000000",
             }},
        {.size = 3,
         .point = {0, 6},
         .position = {0, 3, 4, 7},
         .expected =
             {
                 "000000000",
                 "000000000",
                 "000000000",
                 "000000000",
                 "555000000",
                 "555000000",
                 "555000000",
             }},
        {.size = 1,
         .point = {4, 3},
         .position = {3, 2, 6, 5},
         .expected =
             {
                 "000000000",
                 "000000000",
                 "000000000",
                 "000050000",
                 "000000000",
                 "000000000",
                 "000000000",
             }},
        {.size = 0,
         .point = {4, 3},
         .position = {4, 3, 5, 4},
         .expected =
             {
                 "000000000",
                 "000000000",
                 "000000000",
                 "000000000",
                 "000000000",
                 "000000000",
                 "000000000",
             }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.size);
        SetRubberParameters(0, test.size);
        CDrawRubber object(Rect{0, 0, 9, 7}, test.point, m_canvas, kCode);
        EXPECT_EQ(object.GetRect(), test.position);
        EXPECT_EQ(textOfCanvas(drawnCells(object, m_canvas)), test.expected);
    }
}

TEST_F(Rubber, AStrokeGrowsAlongThePath) {
    SetRubberParameters(0, 2);
    CDrawRubber object(Rect{0, 0, 9, 7}, {1, 1}, m_canvas, kCode);
    // The size is read once: a later setting changes nothing.
    SetRubberParameters(0, 5);
    object.EraseAt({6, 4});
    // Size 2 gives the position 0 to 4 on both axes round (1, 1), and 4 to 9 by 2 to 7 round (6,
    // 4); their union is the whole canvas. With the later size 5 the second square would be larger
    // than the 3 × 3 cells below.
    EXPECT_EQ(object.GetRect(), (Rect{0, 0, 9, 7}));
    EXPECT_EQ(textOfCanvas(drawnCells(object, m_canvas)), (Text{
                                                              "555000000",
                                                              "555000000",
                                                              "555000000",
                                                              "000005550",
                                                              "000005550",
                                                              "000005550",
                                                              "000000000",
                                                          }));
}

}  // namespace
