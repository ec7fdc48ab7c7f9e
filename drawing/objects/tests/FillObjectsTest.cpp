// The region objects of the click tool: fills, borders and magic-wand areas.
#include "drawing/document/EditView.h"
#include "drawing/objects/CellFlood.h"
#include "drawing/objects/DrawBorder.h"
#include "drawing/objects/DrawFill.h"
#include "drawing/objects/DrawMagicWand.h"
#include "drawing/tests/CellCanvas.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace drawtest;
using platform::Rect;
using sketchkit::CDrawBorder;
using sketchkit::CDrawFill;
using sketchkit::CDrawMagicWand;
using Text = std::vector<std::string>;

// Keys of SetFillParameters. Values written under them stay until the next write, so a test sets
// the keys it depends on before it builds its CDrawFill.
constexpr int kByColor = 0;
constexpr int kConnect = 1;
constexpr int kEnableBorderColor = 4;
constexpr int kBorderColor = 5;

// Cells of the region as '#', the others as '.'.
Text regionText(const QRegion& region, QSize size) {
    Text rows;
    for (int y = 0; y < size.height(); ++y) {
        // The reference stays valid for the whole row, since rows grows again only after the inner
        // loop has finished.
        std::string& row = rows.emplace_back();
        for (int x = 0; x < size.width(); ++x) {
            row += region.contains(QPoint(x, y)) ? '#' : '.';
        }
    }
    return rows;
}

// The flood spreads to the four direct neighbours only. With the start code alone it reaches (2,
// 2) but not (3, 1), also code 1, which touches it just at a corner. The start code need not be
// listed: with {3} the flood crosses (1, 1) and (2, 1) to reach the 1s on the right.
TEST(CellFlood, FloodsThroughItsCodesUpToTheBorderAndTheLimit) {
    const QImage canvas = cellsFromText({
        "11211",
        "13311",
        "11141",
        "22222",
    });
    struct Case {
        const char* name;
        sketchkit::FloodRule rule;
        Text expected;
    };
    // A Rect names left, top, right and bottom, the last two exclusive, so the limit {0, 0, 3, 4}
    // keeps columns 0 to 2. In the third case the border wins over the list, which is why the
    // picture is the same as in the second.
    const std::vector<Case> cases = {
        {.name = "the start code alone",
         .rule = {},
         .expected = {"##...", "#....", "###..", "....."}},
        {.name = "through a second code",
         .rule = {.colours = {3}},
         .expected = {"##.##", "#####", "###.#", "....."}},
        {.name = "walled by code 2 although it is listed",
         .rule = {.colours = {2, 3}, .border = 2},
         .expected = {"##.##", "#####", "###.#", "....."}},
        {.name = "inside the limit",
         .rule = {.colours = {3}, .limit = Rect{0, 0, 3, 4}},
         .expected = {"##...", "###..", "###..", "....."}},
    };
    for (const Case& c : cases) {
        sketchkit::CellFlood flood(canvas, c.rule);
        ASSERT_TRUE(flood.Fill({0, 0})) << c.name;
        EXPECT_EQ(regionText(flood.Region(), canvas.size()), c.expected) << c.name;
    }
    // Column 0 lies left of this limit. A start outside the limit makes Fill return false and
    // leaves the region empty.
    sketchkit::CellFlood outside(canvas, {.limit = Rect{2, 0, 5, 4}});
    EXPECT_FALSE(outside.Fill({0, 0}));
    EXPECT_TRUE(outside.Region().isEmpty());
}

// A start on the border code takes its own run but spreads no further from
// there, so that clicking the wall fills nothing beyond it.
TEST(CellFlood, AStartOnTheBorderSpreadsOnlyLeftOfIt) {
    const QImage canvas = cellsFromText({
        "11011",
        "11211",
        "11011",
    });
    sketchkit::CellFlood flood(canvas, {.colours = {1}, .border = 2});
    ASSERT_TRUE(flood.Fill({2, 1}));
    // The run takes the whole middle row. Cells (3, 0) and (4, 0) hold the listed code 1 and touch
    // it, yet stay out: only the part left of the start at column 2 carries on to the rows above
    // and below.
    EXPECT_EQ(regionText(flood.Region(), canvas.size()), (Text{"##...", "#####", "##..."}));
}

class FillObjects : public StartedStore {
protected:
    // The cells after the fill is drawn in code 9.
    static Text filled(CDrawFill& fill, const QImage& canvas) {
        // Code 9 occurs in none of the canvases passed here, so each 9 in the result is a cell the
        // fill has painted.
        fill.SetFillColor(codeColour(9));
        return textOfCanvas(drawnCells(fill, canvas));
    }
};

TEST_F(FillObjects, TheFillSettingsChooseTheArea) {
    const QImage canvas = cellsFromText({
        "112211",
        "133211",
        "112111",
        "111111",
    });
    // The canvas is six cells wide but the range ends before column 5, so the last column keeps
    // its 1 in every case.
    const Rect range{0, 0, 5, 4};
    struct Case {
        const char* name;
        int byColor, connect, border;
        std::vector<std::uint32_t> colours;
        Text expected;
    };
    // With code 2 as the wall, the connected fill still gets to the right-hand side, because row 3
    // has no 2 and leads round it. Replacing without a connection gives the same picture by taking
    // each 1 and 3 directly. In the last case no cell holds code 4, so the border holds nothing
    // back and all 1s of the range change, while the unlisted 3s stay.
    const Case cases[] = {
        {.name = "ByColor off: the whole range",
         .byColor = 0,
         .connect = 1,
         .border = -1,
         .colours = {},
         .expected = {"999991", "999991", "999991", "999991"}},
        {.name = "connected, through every selected colour",
         .byColor = 1,
         .connect = 1,
         .border = -1,
         .colours = {2, 3},
         .expected = {"999991", "999991", "999991", "999991"}},
        {.name = "connected, walled by the border code",
         .byColor = 1,
         .connect = 1,
         .border = 2,
         .colours = {2, 3},
         .expected = {"992291", "999291", "992991", "999991"}},
        {.name = "not connected: every cell of the code",
         .byColor = 1,
         .connect = 0,
         .border = -1,
         .colours = {3},
         .expected = {"992291", "999291", "992991", "999991"}},
        {.name = "not connected, a border code missing from the range",
         .byColor = 1,
         .connect = 0,
         .border = 4,
         .colours = {},
         .expected = {"992291", "933291", "992991", "999991"}},
    };
    // All four keys are written anew for each case, or a border from one case would carry over to
    // the next. A border of -1 switches the border off, and its colour key then gets 0 instead of
    // a negative code.
    for (const Case& c : cases) {
        SetFillParameters(kByColor, c.byColor);
        SetFillParameters(kConnect, c.connect);
        SetFillParameters(kEnableBorderColor, c.border >= 0 ? 1 : 0);
        SetFillParameters(kBorderColor, std::max(c.border, 0));
        CDrawFill fill(range, {0, 0}, {-1, -1}, canvas, CDrawFill::kInside, c.colours);
        EXPECT_EQ(filled(fill, canvas), c.expected) << c.name;
    }
}

TEST_F(FillObjects, AReplacementWithABorderKeepsToTheCellsItEncloses) {
    // kByColor keeps its starting value here. The expected picture needs it on, since with ByColor
    // off the whole range would be filled.
    SetFillParameters(kConnect, 0);
    SetFillParameters(kEnableBorderColor, 1);
    SetFillParameters(kBorderColor, 2);
    const QImage canvas = cellsFromText({
        "11211",
        "11211",
        "22211",
    });
    CDrawFill fill({0, 0, 5, 3}, {0, 0}, {-1, -1}, canvas, CDrawFill::kInside, {});
    // The 1s in columns 3 and 4 have the clicked code too, but lie beyond the wall of 2s. With a
    // border present, replacing is therefore limited to the enclosed side even though kConnect is
    // 0.
    EXPECT_EQ(filled(fill, canvas), (Text{"99211", "99211", "22211"}));
}

TEST_F(FillObjects, TheClipModeKeepsTheInsideOrTheOutsideOfTheRectangle) {
    const QImage canvas = makeCells({5, 3}, 1);
    // Columns 1 and 2 of rows 0 and 1. The start cell follows the mode: (1, 0) lies inside the
    // rectangle, while (0, 2) lies outside it for the other two modes.
    const Rect range{1, 0, 3, 2};
    CDrawFill inside(range, {1, 0}, {-1, -1}, canvas, CDrawFill::kInside, {});
    EXPECT_EQ(filled(inside, canvas), (Text{"19911", "19911", "11111"}));
    EXPECT_EQ(inside.GetRect(), range);
    CDrawFill outside(range, {0, 2}, {-1, -1}, canvas, CDrawFill::kOutside, {});
    EXPECT_EQ(filled(outside, canvas), (Text{"91199", "91199", "99999"}));
    CDrawFill whole(range, {0, 2}, {-1, -1}, canvas, CDrawFill::kWhole, {});
    EXPECT_EQ(filled(whole, canvas), (Text{"99999", "99999", "99999"}));
}

// A picture of codes 5 and 6 tiled over a row of four cells from the brush
// origin the direction gives.
TEST_F(FillObjects, TheDirectionPlacesThePicturesOrigin) {
    const QImage canvas = makeCells({4, 1}, 1);
    const QImage picture = cellsFromText({"56"});
    sketchkit::DrawObjPropTag properties;
    // The tag holds only a pointer, so picture has to outlive its use through properties.
    properties.firstImage = &picture;
    struct Case {
        int direction;
        QPoint fillPoint;
        std::string expected;
    };
    // Code 5 marks the picture's origin. With direction 6 the origin is the clicked cell: column 1
    // gets 5 and column 0 the 6 of the tile before it, giving 6565. Direction 8 with the same
    // click puts the origin on an even column instead.
    const Case cases[] = {
        {.direction = 0, .fillPoint = {0, 0}, .expected = "5656"},
        {.direction = 2, .fillPoint = {0, 0}, .expected = "5656"},
        {.direction = 4, .fillPoint = {0, 0}, .expected = "5656"},
        {.direction = 6, .fillPoint = {1, 0}, .expected = "6565"},
        {.direction = 8, .fillPoint = {1, 0}, .expected = "5656"},
    };
    for (const Case& c : cases) {
        CDrawFill fill({0, 0, 4, 1}, c.fillPoint, {-1, -1}, canvas, CDrawFill::kInside, {});
        fill.InitObject(properties);
        fill.SetDirection(c.direction);
        EXPECT_EQ(textOfCanvas(drawnCells(fill, canvas)), Text{c.expected}) << c.direction;
    }
    // Filling a copy, the picture's reference cell lands on the clicked one.
    SetFillParameters(3, 6);
    CDrawFill copied({0, 0, 4, 1}, {2, 0}, {1, 0}, canvas, CDrawFill::kInside, {});
    copied.InitObject(properties);
    EXPECT_EQ(textOfCanvas(drawnCells(copied, canvas)), Text{"6565"});
}

TEST_F(FillObjects, AFillCannotBeMoved) {
    const QImage canvas = makeCells({4, 4}, 1);
    CDrawFill fill({0, 0, 2, 2}, {0, 0}, {-1, -1}, canvas, CDrawFill::kInside, {});
    fill.MoveTo({2, 2, 4, 4}, nullptr);
    fill.Offset(1, 1);
    fill.MoveHandleTo(5, {3, 3}, false, nullptr);
    // The rectangle is compared once, after all three calls, so the result covers them together.
    EXPECT_EQ(fill.GetRect(), (Rect{0, 0, 2, 2}));
}

class Borders : public StartedStore {
protected:
    // Draws on the fixture's current canvas in code 3, which the canvases do not contain. The
    // second rectangle is worked out at each call, so a test may replace canvas with one of
    // another size first.
    Text bordered(int side, int width, QPoint point, const Rect& range) {
        CDrawBorder border(range, {0, 0, canvas.width(), canvas.height()}, point, canvas, side,
                           width, 3, {});
        return textOfCanvas(drawnCells(border, canvas));
    }

    // A 3 x 3 block of code 1 in the middle of a 9 x 7 canvas of 0.
    QImage canvas = cellsFromText({
        "000000000",
        "000000000",
        "000111000",
        "000111000",
        "000111000",
        "000000000",
        "000000000",
    });
    Rect all{0, 0, 9, 7};
};

TEST_F(Borders, TheSidesOfAnOuterBorder) {
    struct Case {
        const char* name;
        int side;
        int currentPlace;
        Text expected;
    };
    // The block covers columns 3 to 5 and rows 2 to 4, and the click is at (4, 3). The left border
    // starts at column 2 and runs along the top and bottom as far as column 4, or only column 3
    // when the clicked column does not count. The bottom border climbs both sides up to row 3.
    const Case cases[] = {
        {.name = "around",
         .side = CDrawBorder::kAround,
         .currentPlace = 1,
         .expected = {"000000000", "003333300", "003111300", "003111300", "003111300", "003333300",
                      "000000000"}},
        {.name = "left, up to the clicked column",
         .side = CDrawBorder::kLeft,
         .currentPlace = 1,
         .expected = {"000000000", "003330000", "003111000", "003111000", "003111000", "003330000",
                      "000000000"}},
        {.name = "left, not in the clicked column",
         .side = CDrawBorder::kLeft,
         .currentPlace = 0,
         .expected = {"000000000", "003300000", "003111000", "003111000", "003111000", "003300000",
                      "000000000"}},
        {.name = "bottom, from the clicked row",
         .side = CDrawBorder::kBottom,
         .currentPlace = 1,
         .expected = {"000000000", "000000000", "000111000", "003111300", "003111300", "003333300",
                      "000000000"}},
    };
    for (const Case& c : cases) {
        SetBorderParameters(1, c.currentPlace);
        EXPECT_EQ(bordered(c.side, 1, {4, 3}, all), c.expected) << c.name;
    }
}

TEST_F(Borders, AnInnerBorderOfTwoCountsOnlyCellsInLine) {
    // Key 0 set to 0 asks for an inner border, painted on the area's own cells. The other border
    // tests leave the key alone and get an outer one.
    SetBorderParameters(0, 0);
    // The one cell outside the area is the corner: the cells diagonal to it
    // are no border.
    canvas = cellsFromText({
        "0111111",
        "1111111",
        "1111111",
        "1111111",
    });
    // The 0 at (0, 0) reaches two cells along its row and two down its column, while (1, 1) keeps
    // its 1. The edges of the canvas cause no border, so the other outer cells stay unchanged.
    EXPECT_EQ(bordered(CDrawBorder::kAround, 2, {3, 3}, {0, 0, 7, 4}),
              (Text{"0331111", "3111111", "3111111", "1111111"}));
}

TEST_F(Borders, ABorderStaysInsideTheRange) {
    // The range covers columns 2 to 5 and rows 1 to 4, so the border's right side in column 6 and
    // its bottom in row 5 are cut off.
    EXPECT_EQ(bordered(CDrawBorder::kAround, 1, {4, 3}, {2, 1, 6, 5}),
              (Text{"000000000", "003333000", "003111000", "003111000", "003111000", "000000000",
                    "000000000"}));
}

TEST(CDrawMagicWand, SelectsTheConnectedCellsOfOneCodeAndMarksItsEdge) {
    const QImage canvas = cellsFromText({
        "1111",
        "1112",
        "1111",
        "2222",
    });
    CDrawMagicWand wand({0, 0, 4, 4}, {0, 0}, canvas);
    EXPECT_TRUE(wand.IsMagicObject());
    EXPECT_EQ(regionText(wand.GetRegion(), canvas.size()), (Text{"####", "###.", "####", "...."}));
    EXPECT_EQ(wand.GetRect(), (Rect{0, 0, 4, 3}));
    std::vector<QPoint> edges = wand.GetEdgeCells();
    // The order of the edge cells is not part of the check, so they are sorted by row, then
    // column. QPoint has no less-than operator of its own.
    std::sort(edges.begin(), edges.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    // A cell is on the edge when one of its eight neighbours inside the canvas is unselected. So
    // (2, 0) counts because of (3, 1) at its corner, whereas (0, 0) does not, although it lies on
    // the rim of the canvas.
    EXPECT_EQ(edges, (std::vector<QPoint>{{2, 0}, {3, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}));
    EXPECT_TRUE(wand.Intersects({3, 2, 4, 3}));
    // Cell (3, 1) is inside the bounding rectangle but not selected, so the region itself decides
    // and not GetRect.
    EXPECT_FALSE(wand.Intersects({3, 1, 4, 2}));

    // A second selection is added to the first. Row 3 joins and the rectangle grows to four rows,
    // but the 2 at (3, 1) stays out because (3, 2) separates it from that row.
    wand.SelectRegion({0, 0, 4, 4}, {0, 3}, canvas);
    EXPECT_EQ(regionText(wand.GetRegion(), canvas.size()), (Text{"####", "###.", "####", "####"}));
    EXPECT_EQ(wand.GetRect(), (Rect{0, 0, 4, 4}));
}

TEST(CDrawMagicWand, ItsRegionBitmapHoldsOnlyItsCells) {
    const QImage canvas = cellsFromText({
        "121",
        "111",
    });
    CDrawMagicWand wand({0, 0, 3, 2}, {0, 0}, canvas);
    const QImage picture = wand.GetRegionBitmap(canvas);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(0, 0), codeColour(1));
    // The 2 at (1, 0) lies within the bitmap but outside the region, so it comes out as code 0.
    EXPECT_EQ(picture.pixel(1, 0), codeColour(0));
    EXPECT_TRUE(CDrawMagicWand({0, 0, 3, 2}, {0, 0}, QImage()).GetRegion().isEmpty());
}

}  // namespace
