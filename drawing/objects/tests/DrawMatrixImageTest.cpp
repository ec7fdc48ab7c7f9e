/*
 * Checks how a small tile of cells is repeated over a stretched rectangle, which of its colours
 * stay visible, and what a moved copy covers and previews. Tiles are written as rows of digits,
 * drawn onto an empty canvas and read back as digits, so an expected result shows the cells
 * themselves. The line and matrix settings take effect at drawing time, which lets one image be
 * drawn under both values.
 */
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/tests/CellCanvas.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

using CopyColour = sketchkit::DrawObjPropTag::CopyColour;

using drawtest::cellsFromText;
using drawtest::drawnCells;
using drawtest::makeCells;
using drawtest::textOfCanvas;
using platform::Rect;
using sketchkit::CDrawMatrixImage;
using vektest::TextRows;

// The tile "12" over "34", or "123" over "456", copied to a line or matrix
// stretched from its first tile at (0, 0) to `position`.
std::unique_ptr<CDrawMatrixImage> stretched(const TextRows& tile, int mode, const Rect& position) {
    const QImage cells = cellsFromText(tile);
    // The rectangle starts out as exactly one tile. MoveTo then enlarges it while the picture
    // keeps the tile's size, and that difference is what drawing fills with repeats.
    auto image = std::make_unique<CDrawMatrixImage>(
        Rect{0, 0, cells.width(), cells.height()}, QSize(0, 0), cells, QList<QRgb>{}, std::nullopt);
    image->SetMode(mode);
    image->MoveTo(position, nullptr);
    return image;
}

class DrawMatrixImage : public StartedStore {};

TEST_F(DrawMatrixImage, AStretchedLineCopyDrawsWholeRepeatsOnlyWithLineCopyOn) {
    struct Case {
        const char* name;
        Rect position;
        int lineCopy;
        TextRows cells;
    };
    const TextRows tile{"123", "456"};
    // A tile 2 rows high fits 5 times into 10 or 11 rows. With the setting on, row 11 therefore
    // stays empty; with it off, a sixth repeat is cut after its first row, "123".
    for (const Case& c : {
             Case{.name = "10 rows down, whole",
            .position = {0, 0, 3, 10},
            .lineCopy = 1,
            .cells = {"123", "456", "123", "456", "123", "456", "123", "456", "123", "456", "000"}},
             Case{
                 .name = "11 rows down, whole",
            .position = {0, 0, 3, 11},
            .lineCopy = 1,
            .cells = {"123", "456", "123", "456", "123", "456", "123", "456", "123", "456", "000"}},
             Case{
                 .name = "11 rows down, cut",
            .position = {0, 0, 3, 11},
            .lineCopy = 0,
            .cells = {"123", "456", "123", "456", "123", "456", "123", "456", "123", "456", "123"}},
         }) {
        SetDrawParameters(DrawLineCopy, c.lineCopy);
        const auto image = stretched(tile, CDrawMatrixImage::kLineCopy, c.position);
        EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({3, 11}))), c.cells) << c.name;
    }
}

// Across 5 columns a tile 2 wide fits twice. The fifth column is left empty with the setting on,
// or takes the first column of a third tile with it off. The sixth column lies outside the
// rectangle and stays 0 both times.
TEST_F(DrawMatrixImage, ASideWaysLineCopyCutsColumnsAsTheStretchGoes) {
    SetDrawParameters(DrawLineCopy, 1);
    const auto image = stretched({"12", "34"}, CDrawMatrixImage::kLineCopy, {0, 0, 5, 2});
    EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({6, 2}))), (TextRows{"121200", "343400"}));
    SetDrawParameters(DrawLineCopy, 0);
    EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({6, 2}))), (TextRows{"121210", "343430"}));
}

// From (0, 0) to (5, 4) the line climbs 2 in 3: stamps step 2 across and 1
// down, and the third has one column left of the line.
TEST_F(DrawMatrixImage, ADiagonalLineCopyClipsItsLastStampOrLeavesItOut) {
    SetDrawParameters(DrawLineCopy, 0);
    const auto image = stretched({"12", "34"}, CDrawMatrixImage::kLineCopy, {0, 0, 5, 4});
    // The stamps start at (0, 0), (2, 1) and (4, 2). The last one has column 4 alone inside the
    // rectangle, so just its "1" and "3" appear.
    EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({6, 4}))),
              (TextRows{"120000", "341200", "003410", "000030"}));
    SetDrawParameters(DrawLineCopy, 1);
    // Whole repeats drop the third stamp entirely; the first two are the same as before.
    EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({6, 4}))),
              (TextRows{"120000", "341200", "003400", "000000"}));
}

// Here both directions are limited: 5 by 3 cells hold 2 tiles across and 1 down, so column 5 and
// row 3 stay empty. With the setting off, cut tiles fill the area to its edges.
TEST_F(DrawMatrixImage, AMatrixCopyTilesItsAreaInWholeRepeatsWithMatrixCopyOn) {
    const auto image = stretched({"12", "34"}, CDrawMatrixImage::kMatrixCopy, {0, 0, 5, 3});
    SetDrawParameters(DrawMatrixCopy, 1);
    EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({5, 3}))),
              (TextRows{"12120", "34340", "00000"}));
    SetDrawParameters(DrawMatrixCopy, 0);
    EXPECT_EQ(textOfCanvas(drawnCells(*image, makeCells({5, 3}))),
              (TextRows{"12121", "34343", "12121"}));
}

TEST_F(DrawMatrixImage, ALineCopyShowsTwoHandlesAndTheRectReachesHalfATileOut) {
    const auto image = stretched({"12", "34"}, CDrawMatrixImage::kLineCopy, {0, 0, 4, 6});
    EXPECT_EQ(image->GetHandleCount(), 2);
    // The qualified call goes past the override to the base class's numbering, where the far
    // corner is handle 5. The line's second handle has to be at that same place.
    EXPECT_EQ(image->GetHandle(2), image->CDrawObj::GetHandle(5)) << "the far corner";
    // Half of the 2 by 2 tile is 1 cell, added on all four sides of {0, 0, 4, 6}.
    EXPECT_EQ(image->GetRect(), (Rect{-1, -1, 5, 7}));
    image->SetMode(CDrawMatrixImage::kMatrixCopy);
    EXPECT_EQ(image->GetHandleCount(), 8);
}

// A machine whose one function line shows in colour 4.
class FuncLineMachine : public stitchbed::CStitchbedType {
public:
    void GetFuncLineColor(std::list<std::uint32_t>& colours) override {
        colours.push_back(drawtest::kItemColors[4]);
    }
};

// Supplies the machine whose function line colours the mask has to leave out.
class FuncLineDocument : public drawtest::TestDocument {
public:
    stitchbed::CStitchbedType* GetStitchbed() override { return &m_funcLines; }

private:
    FuncLineMachine m_funcLines;
};

// The current colour is item 2. Code 4 is the function line's colour and turns transparent in all
// four cases, even when the copy mode is ignored; that flag merely brings code 2 back under
// AllButCurrent.
TEST_F(DrawMatrixImage, TheColourMaskKeepsWhatTheCopyModeTakesAndNoFunctionLineColour) {
    FuncLineDocument document;
    document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {4, 1});
    drawtest::TestEditView view(document);
    QImage cells(4, 1, QImage::Format_Indexed8);
    cells.setColorTable(drawtest::canvasColorTable());
    for (int x = 0; x < 4; ++x) {
        cells.setPixel(x, 0, static_cast<uint>(x + 1));
    }
    struct Case {
        CopyColour mode;
        bool ignoreCopyMode;
        std::vector<bool> opaque;  // codes 1 to 4
    };
    for (const Case& c : {
             Case{CopyColour::Normal, false, {true, true, true, false}},
             Case{CopyColour::OnlyCurrent, false, {false, true, false, false}},
             Case{CopyColour::AllButCurrent, false, {true, false, true, false}},
             Case{CopyColour::AllButCurrent, true, {true, true, true, false}},
         }) {
        sketchkit::DrawObjPropTag properties;
        properties.colour = drawtest::kItemColors[2];
        properties.copyColour = c.mode;
        document.SetDrawObjProp(properties);
        // A new image per case, so that cells made transparent by one mode cannot carry over into
        // the next.
        CDrawMatrixImage image({0, 0, 4, 1}, {0, 0}, cells, QList<QRgb>{}, std::nullopt);
        image.InitObject(properties);
        image.ApplyColorMask(view, c.ignoreCopyMode);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(qAlpha(image.GetPicture().pixel(x, 0)) != 0,
                      c.opaque[static_cast<std::size_t>(x)])
                << "mode " << static_cast<int>(c.mode) << " code " << x + 1;
        }
    }
}

TEST_F(DrawMatrixImage, ACopyCoversItsSourceAndItsPictureAndLeavesThePreviewToTheCells) {
    drawtest::TestDocument document;
    document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {8, 4});
    drawtest::TestEditView view(document);
    const QImage cells = cellsFromText({"12", "30"});
    sketchkit::CDrawMatrixCopy copy(&view, {1, 1, 3, 3}, {0, 0}, cells, QList<QRgb>{}, std::nullopt,
                                    false);
    copy.MoveBy({3, -1}, &view);
    // The source {1, 1, 3, 3} moved by (3, -1) lies at {4, 0, 6, 2}. The rectangle is the union of
    // both places, so a repaint of it reaches the old cells as well as the new ones.
    EXPECT_EQ(copy.GetRect(), (Rect{1, 0, 6, 3}));
    EXPECT_EQ(copy.GetDisplacement(), QPoint(3, -1));

    copy.BuildPreview(view, true);
    const QImage& preview = copy.GetPreview();
    ASSERT_EQ(preview.size(), QSize(2, 2));
    // This cell has code 1 in the copy, yet the preview shows the view's colour for 0 there: it
    // depicts the cells being cleared, not the picture being moved.
    EXPECT_EQ(preview.pixel(0, 0), view.colourZero.rgb());
    EXPECT_EQ(qAlpha(preview.pixel(1, 1)), 255) << "a taken cell of code 0 clears as well";
    // Building with false discards the earlier preview instead of keeping it.
    copy.BuildPreview(view, false);
    EXPECT_TRUE(copy.GetPreview().isNull());
}

}  // namespace
