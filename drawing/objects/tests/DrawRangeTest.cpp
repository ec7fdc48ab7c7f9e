/*
 * Checks the rectangular cell selection of a drawing: where it is placed, how its outline looks
 * and moves, when it is hit and what it archives. The fixture holds a document with one 8 x 6
 * canvas and a view whose cell size in pixels is set apart from the zoom it reports. The outline
 * helper sets that zoom, draws the range on a grey picture and returns it, and the tests then read
 * single pixels. The selection settings decide style and colour, so these tests need the started
 * store.
 */
#include "drawing/objects/DrawRange.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/view/NetworkView.h"
#include "platform/archive/Archive.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::CDrawObj;
using sketchkit::CDrawRange;

// A mid grey, distinct from the border's white and black and from the red of the cell marks, so an
// untouched pixel can be told from a drawn one.
constexpr QRgb kBackground = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;

TEST(DrawRange, ACornerOutsideTheBoundsIsShiftedOntoTheirNearestEdge) {
    struct Case {
        const char* name;
        Rect rect;
        Rect placed;
    };
    // Right and bottom are one past the last cell, so the cells run from 2 to 19 and from 3 to 9.
    // The top left corner is brought onto the nearest of these and the size is kept: {-3, 4, 1, 6}
    // moves 5 to the right, while {25, 4, 27, 5} starts at 19 and ends at 21, beyond the bounds.
    const Rect bounds{2, 3, 20, 10};
    for (const Case& c : {
             Case{.name = "inside", .rect = {4, 4, 6, 6}, .placed = {4, 4, 6, 6}},
             Case{.name = "left of", .rect = {-3, 4, 1, 6}, .placed = {2, 4, 6, 6}},
             Case{.name = "right of", .rect = {25, 4, 27, 5}, .placed = {19, 4, 21, 5}},
             Case{.name = "on the right edge", .rect = {20, 4, 21, 5}, .placed = {19, 4, 20, 5}},
             Case{.name = "above", .rect = {4, 0, 5, 2}, .placed = {4, 3, 5, 5}},
             Case{.name = "below", .rect = {4, 12, 5, 14}, .placed = {4, 9, 5, 11}},
         }) {
        const CDrawRange range(c.rect, bounds);
        EXPECT_EQ(range.GetRect(), c.placed) << c.name;
        EXPECT_EQ(range.GetAnchorRect(), c.placed) << c.name;
        EXPECT_TRUE(range.IsRangeObject()) << c.name;
    }
}

// A view whose cells are `cellPixels` wide, whatever zoom it answers.
class ZoomedView : public TestEditView {
public:
    using TestEditView::TestEditView;

    QPoint DocToClient(QPoint cell) const override { return cell * cellPixels; }
    // Whole-number division gives the cell a pixel lies in: with cells of 40, pixels 40 to 79 are
    // cell 1. It rounds towards zero, so pixels just left of or above the origin also count as
    // cell 0.
    QPoint ClientToDoc(QPoint pixel) const override {
        return {pixel.x() / cellPixels, pixel.y() / cellPixels};
    }

    // Kept apart from the reported zoom, so a test can pick a style by zoom and still draw cells
    // large enough to tell the shapes apart.
    int cellPixels = kZoom;
};

class DrawRangeOutline : public StartedStore {
protected:
    DrawRangeOutline() { m_document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {8, 6}); }

    // The outline of `range` drawn at `zoom` on a black client.
    QImage outline(CDrawRange& range, float zoom) {
        // Set before drawing, because the zoom picks the style.
        m_view.zoomRatio = zoom;
        QImage client(m_view.clientRect.size(), QImage::Format_ARGB32);
        client.fill(kBackground);
        QPainter painter(&client);
        range.DrawTracker(painter, CDrawObj::TrackerState::Outline, m_view);
        return client;
    }

    // Declared before the view, which is constructed with a reference to it.
    drawtest::TestDocument m_document;
    ZoomedView m_view{m_document};
};

TEST_F(DrawRangeOutline, TheStyleFollowsTheZoomAndTheSelectionSetting) {
    struct Case {
        float zoom;
        int setting;
        CDrawRange::TrackerStyle style;
    };
    // The zoom sets how detailed the marks may be and the setting caps it: at 12.0 setting 2 gives
    // squares and setting 1 stays at circles, while setting 0 keeps the border even at 20.0. At a
    // low zoom the border is used whatever the setting allows.
    for (const Case& c : {
             Case{2.0F, 2, CDrawRange::kMarchingBorder},
             Case{2.9F, 1, CDrawRange::kMarchingBorder},
             Case{5.0F, 2, CDrawRange::kCellCircles},
             Case{11.5F, 2, CDrawRange::kCellCircles},
             Case{12.0F, 2, CDrawRange::kCellSquares},
             Case{12.0F, 1, CDrawRange::kCellCircles},
             Case{20.0F, 0, CDrawRange::kMarchingBorder},
         }) {
        SetDrawParameters(DrawSelection, c.setting);
        EXPECT_EQ(CDrawRange::GetTrackerStyle(c.zoom), c.style) << c.zoom << " " << c.setting;
    }
}

// At zoom 10 a range from cell (1, 1) to (3, 2) runs from pixel (10, 10) to
// (30, 20): 20 pixels along the top, 10 down, 20 back and 10 up.
TEST_F(DrawRangeOutline, TheMarchingBorderWalksClockwiseInRunsOfFour) {
    SetDrawParameters(DrawSelection, 2);
    CDrawRange range({1, 1, 3, 2}, {0, 0, 8, 6});
    const QImage drawn = outline(range, 2.0F);
    const QRgb black = 0xFF000000;  // the complement of the default white
    // Each side includes its first pixel and leaves its last to the next side, so no corner is
    // counted twice and the walk has 20 + 10 + 20 + 10 = 60 steps.
    std::vector<QPoint> walk;
    for (int x = 10; x < 30; ++x) {
        walk.emplace_back(x, 10);
    }
    for (int y = 10; y < 20; ++y) {
        walk.emplace_back(30, y);
    }
    for (int x = 30; x > 10; --x) {
        walk.emplace_back(x, 20);
    }
    for (int y = 20; y > 10; --y) {
        walk.emplace_back(10, y);
    }
    for (std::size_t step = 0; step < walk.size(); ++step) {
        // Four white and four black pixels make a cycle of eight. The 60 steps are seven cycles
        // and four more, so the last white run joins the first at the starting corner.
        const QRgb expected = step % 8 < 4 ? kWhite : black;
        ASSERT_EQ(drawn.pixel(walk[step]), expected) << "step " << step;
    }
    EXPECT_EQ(drawn.pixel(15, 15), kBackground);
    EXPECT_EQ(drawn.pixel(31, 10), kBackground);
}

// Cells 40 pixels wide: a circle touches the top edge of its cell only in
// the middle, a rounded square (corner radius 12) all along from x 12 to 28.
TEST_F(DrawRangeOutline, CellMarksAreCirclesOrRoundedSquaresInTheSelectionColour) {
    SetDrawParameters(DrawSelectionColor, 0x0000FF);  // red, lowest byte first
    const QRgb red = 0xFFFF0000;
    m_view.cellPixels = 40;
    CDrawRange range({1, 1, 3, 2}, {0, 0, 8, 6});
    SetDrawParameters(DrawSelection, 2);

    const QImage circles = outline(range, 5.0F);
    // The first cell covers pixels 40 to 80, so x 60 is the middle of its top edge and x 100 that
    // of the second cell. x 53 is 13 pixels in, where a circle has already curved away.
    EXPECT_EQ(circles.pixel(60, 40), red);
    EXPECT_EQ(circles.pixel(100, 40), red);  // the second cell
    EXPECT_EQ(circles.pixel(53, 40), kBackground);
    EXPECT_EQ(circles.pixel(60, 60), kBackground);

    const QImage squares = outline(range, 12.0F);
    // The same pixel that the circle missed: 13 lies between 12 and 28, on the straight part of
    // the rounded square's edge.
    EXPECT_EQ(squares.pixel(53, 40), red);
    EXPECT_EQ(squares.pixel(40, 60), red);
    EXPECT_EQ(squares.pixel(40, 40), kBackground);

    range.SetShown(false);
    EXPECT_EQ(outline(range, 12.0F).pixel(53, 40), kBackground);
}

TEST_F(DrawRangeOutline, AnimateMarchesOnlyTheBorderAndWrapsAfterEightSteps) {
    sketchkit::CNetworkView view;
    view.SetDocument(&m_document);
    view.SetPageIndex(0);
    view.OnInitialUpdate();
    CDrawRange range({1, 1, 3, 2}, {0, 0, 8, 6});
    SetDrawParameters(DrawSelection, 1);

    // With setting 1 this zoom gives circles, which do not march, so the phase stays at 0.
    view.SetZoom(4.0F);
    range.Animate(view);
    EXPECT_EQ(range.GetPhase(), 0);

    view.SetZoom(2.0F);
    std::vector<int> phases;
    for (int tick = 0; tick < 9; ++tick) {
        range.Animate(view);
        phases.push_back(range.GetPhase());
    }
    // The phase counts from 0 to 7 and starts again, as the border's pattern repeats every eight
    // pixels. A hidden range does not move on, so the last value, 1, still stands below.
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
    range.SetShown(false);
    range.Animate(view);
    EXPECT_EQ(range.GetPhase(), 1);
}

TEST_F(DrawRangeOutline, TheHandleStaysOnACellOfTheBounds) {
    CDrawRange range({2, 2, 3, 3}, {0, 0, 8, 6});
    // The pointer is held to the nearest cell, (7, 0). The range then spans from that cell to its
    // own cell (2, 2), and right and bottom lie one past the last cell: 8 and 3.
    range.MoveHandleTo(0, {20, -4}, false, nullptr);
    EXPECT_EQ(range.GetRect(), (Rect{2, 0, 8, 3}));
}

TEST_F(DrawRangeOutline, AHiddenRangeIsHitNowhere) {
    CDrawRange range({2, 2, 4, 4}, {0, 0, 8, 6});
    EXPECT_TRUE(range.Intersects({3, 3, 4, 4}));
    range.SetShown(false);
    EXPECT_FALSE(range.Intersects({3, 3, 4, 4}));
}

// The archive carries the cells under the range as their display colours.
TEST_F(DrawRangeOutline, TheArchiveCarriesTheSelectedCellsAsColours) {
    // Cell (3, 2) gets colour index 2. The range starts at (2, 2), so this cell is pixel (1, 0) of
    // its 3 x 2 image, and pixel (0, 1) is the untouched cell (2, 3).
    m_document.m_canvases.front()->pBitmap->setPixel(3, 2, 2);
    // The range has to belong to the document, since the colours it writes come from the canvas
    // under it. The document takes ownership, and the pointer is for use here.
    auto* range =
        m_document.Add(std::make_unique<CDrawRange>(Rect{2, 2, 5, 4}, Rect{0, 0, 8, 6}), 0, -1);
    platform::ArchiveWriter writer;
    range->Serialize(writer);

    platform::ArchiveReader reader(writer.data());
    CDrawRange read;
    read.Serialize(reader, nullptr);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.GetRect(), (Rect{2, 2, 5, 4}));
    ASSERT_EQ(read.GetRangeImage().size(), QSize(3, 2));
    EXPECT_EQ(read.GetRangeImage().pixel(1, 0), drawtest::kItemColors[2]);
    EXPECT_EQ(read.GetRangeImage().pixel(0, 1), drawtest::kItemColors[0]);
}

TEST_F(DrawRangeOutline, AnArchiveTheWriterCannotHaveMadeIsRefused) {
    CDrawRange range({1, 1, 2, 2}, {0, 0, 8, 6});
    platform::ArchiveWriter base;
    // The qualified call writes the base part alone, and each case puts its own four numbers
    // behind it.
    range.CDrawObj::Serialize(base);
    struct Case {
        const char* name;
        std::int32_t words[4];  // run counter, phase, width, height
    };
    // Phases run from 0 to 7, so 8 is the first wrong one. The sizes have to be checked against
    // the bytes left before an image is made: no pixels follow here, and the two largest sides
    // multiply to nearly 2^62, which 32 bits cannot hold.
    for (const Case& c : {
             Case{"phase past the cycle", {0, 8, 0, 0}},
             Case{"negative run counter", {-1, 0, 0, 0}},
             Case{"image beyond the record", {0, 0, 1000, 1000}},
             Case{"sides whose product overflows", {0, 0, 0x7FFFFFFF, 0x7FFFFFFF}},
             Case{"negative width", {0, 0, -1, 1}},
         }) {
        platform::ArchiveWriter writer;
        writer.writeBytes(base.data());
        for (const std::int32_t word : c.words) {
            writer.writeI32(word);
        }
        platform::ArchiveReader reader(writer.data());
        CDrawRange read;
        EXPECT_THROW(read.Serialize(reader, nullptr), platform::ArchiveError) << c.name;
    }
}

}  // namespace
