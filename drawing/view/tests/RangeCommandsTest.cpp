/*
 * Exercises the commands that set the selected range, and those that read or set the current
 * colour and its copy mode. The fixture ties one document, its bitmap and a test view together: a
 * test paints cells, runs a command on the view and reads the range object back from the document.
 * Range rectangles are half open, so right and bottom lie one past the last cell. The current tool
 * is state shared through CSketchkit, which is why the fixture sets it at the start and puts it
 * back at the end.
 */
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/view/RangeCommands.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::CSketchkit;
using sketchkit::DrawObjPropTag;
using CopyColour = DrawObjPropTag::CopyColour;

// A 10 x 6 page, every cell 0 until a test paints it.
class RangeCommands : public StartedStore {
protected:
    // The reference binds to the document's own bitmap, so whatever is painted through it is what
    // the commands see.
    RangeCommands() : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {10, 6}).pBitmap) {
        SetDrawParameters(DrawSingleCopy, 1);
        // Starting on a tool other than select lets a test tell whether a command switched to it.
        CSketchkit::SetCurrentShape(sketchkit::kShapePencil);
        setCurrentColour(3, CopyColour::Normal);
    }
    // The shape is static and outlives the fixture, so without this the pencil would leak into
    // later tests.
    ~RangeCommands() override { CSketchkit::SetCurrentShape(sketchkit::kShapeSelect); }

    // Sets the index together with its matching colour, because the commands can report either.
    // The other properties go back to their defaults on each call.
    void setCurrentColour(std::uint8_t index, CopyColour mode) {
        DrawObjPropTag properties;
        properties.colourIndex = index;
        properties.colour = drawtest::kItemColors[index];
        properties.copyColour = mode;
        document.SetDrawObjProp(properties);
    }
    // Assigning through the reference replaces the picture inside the document; it does not point
    // the fixture at another one.
    void paint(const vektest::TextRows& rows) {
        canvas = vektest::canvasFromText(rows, drawtest::canvasColorTable());
    }
    const sketchkit::CDrawObj* range() const { return document.GetRangeObject(0, -1); }

    drawtest::TestDocument document;
    // Must stay below the document, since members are initialised in the order of declaration and
    // this one is taken from it.
    QImage& canvas;
    TestEditView view{document};
};

// The end is exclusive, so 4 to 7 takes columns 4, 5 and 6. Equal ends still take one column or
// row, and ends given backwards are swapped: 5 to 3 takes rows 3 and 4.
TEST_F(RangeCommands, ColumnsAndRowsSpanThePageAndMakeTheRangeWhenThereIsNone) {
    struct Case {
        const char* name;
        bool columns;
        int first;
        int end;
        Rect selected;
    };
    for (const Case& c : {
             Case{.name = "one column",
            .columns = true,
            .first = 4,
            .end = 4,
            .selected = {4, 0, 5, 6}},
             Case{.name = "columns 4 to 6",
             .columns = true,
             .first = 4,
             .end = 7,
             .selected = {4, 0, 7, 6}},
             Case{.name = "one row",
             .columns = false,
             .first = 2,
             .end = 2,
             .selected = {0, 2, 10, 3}},
             Case{.name = "rows backwards",
             .columns = false,
             .first = 5,
             .end = 3,
             .selected = {0, 3, 10, 5}},
         }) {
        // The case before left a range and the select tool behind. Both are reset so that each
        // case has to create the range and switch the tool itself.
        document.RemoveRangeObj(0, -1);
        CSketchkit::SetCurrentShape(sketchkit::kShapePencil);
        view.shapeChanges.clear();
        if (c.columns) {
            sketchkit::SelectCol(view, c.first, c.end);
        } else {
            sketchkit::SelectRow(view, c.first, c.end);
        }
        ASSERT_NE(range(), nullptr) << c.name;
        EXPECT_EQ(range()->GetRect(), c.selected) << c.name;
        EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect) << c.name;
        ASSERT_FALSE(view.shapeChanges.empty()) << c.name;
        EXPECT_EQ(view.shapeChanges.back().second, sketchkit::kShapeSelect) << c.name;
    }
    // Comparing the pointer shows that the same range object was moved, not replaced by a new one.
    const sketchkit::CDrawObj* made = range();
    sketchkit::SelectCol(view, 1, 1);
    EXPECT_EQ(range(), made) << "an existing range moves";
    EXPECT_EQ(range()->GetRect(), (Rect{1, 0, 2, 6}));
}

TEST_F(RangeCommands, SelectRangeKeepsTheCurrentTool) {
    sketchkit::SelectRange(view, {2, 1, 5, 3});
    ASSERT_NE(range(), nullptr);
    EXPECT_EQ(range()->GetRect(), (Rect{2, 1, 5, 3}));
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapePencil);
}

TEST_F(RangeCommands, SelectDataShrinksToTheCellsInUseAndLeavesABlankPageAlone) {
    // On a blank page the command must neither make a range nor change the tool.
    sketchkit::OnSelectData(view);
    EXPECT_EQ(range(), nullptr);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapePencil);

    paint({
        "0000000000",
        "0010000000",
        "0000000000",
        "0000002000",
        "0000000000",
        "0000000000",
    });
    sketchkit::OnSelectData(view);
    ASSERT_NE(range(), nullptr);
    // The cells in use are (2, 1) and (6, 3); one past the last of them gives right 7 and bottom
    // 4.
    EXPECT_EQ(range()->GetRect(), (Rect{2, 1, 7, 4}));
    EXPECT_TRUE(range()->IsShown());

    // This range starts at column 3 and so leaves out the cell at (2, 1). Only (6, 3) remains to
    // be boxed.
    sketchkit::SelectRange(view, {3, 0, 10, 6});
    sketchkit::OnSelectData(view);
    EXPECT_EQ(range()->GetRect(), (Rect{6, 3, 7, 4})) << "only within the range";
}

// Colour 3 lies at (1, 1) and (8, 3), which gives the box 1, 1, 9, 4. The other colours lie at (5,
// 2) and (2, 4), which gives 2, 2, 6, 5. Cells of 0 do not count as another colour, or the last
// mode would box the whole page.
TEST_F(RangeCommands, SelectColorBoxesTheCurrentColourOrAllButIt) {
    paint({
        "0000000000",
        "0300000000",
        "0000010000",
        "0000000030",
        "0020000000",
        "0000000000",
    });
    struct Case {
        CopyColour mode;
        Rect box;
    };
    for (const Case& c : {
             Case{CopyColour::Normal, {1, 1, 9, 4}},
             Case{CopyColour::OnlyCurrent, {1, 1, 9, 4}},
             Case{CopyColour::AllButCurrent, {2, 2, 6, 5}},
         }) {
        // A range left by the case before could limit the search or pass for a new result.
        document.RemoveRangeObj(0, -1);
        setCurrentColour(3, c.mode);
        sketchkit::OnSelectColor(view);
        ASSERT_NE(range(), nullptr);
        EXPECT_EQ(range()->GetRect(), c.box) << static_cast<int>(c.mode);
    }

    document.RemoveRangeObj(0, -1);
    setCurrentColour(4, CopyColour::Normal);
    sketchkit::OnSelectColor(view);
    EXPECT_EQ(range(), nullptr) << "no cell of colour 4";
}

TEST_F(RangeCommands, SelectAllTakesTheDataRectangleOrEveryObject) {
    sketchkit::OnEditSelectAll(view);
    ASSERT_NE(range(), nullptr);
    EXPECT_EQ(range()->GetRect(), (Rect{0, 0, 10, 6}));
    EXPECT_TRUE(sketchkit::OnUpdateEditSelectAll(view));
    EXPECT_TRUE(sketchkit::OnUpdateEditClear(view));

    // From here select all works on objects. The range still exists but is not selected, so clear
    // is off until select all picks it up.
    SetDrawParameters(DrawSingleCopy, 0);
    SetDrawParameters(DrawEnabledEmbed, 1);
    EXPECT_FALSE(sketchkit::OnUpdateEditClear(view));
    sketchkit::OnEditSelectAll(view);
    EXPECT_EQ(view.GetSelection().size(), 1U) << "the range is the document's one object";
}

TEST_F(RangeCommands, CopyColourModesCheckTheirOwnAndWaitForACopyTool) {
    sketchkit::OnCopyNoCurClr(view);
    EXPECT_EQ(document.GetDrawObjProp().copyColour, CopyColour::AllButCurrent);
    // Checked and enabled are independent: the mode stays checked while the current tool cannot
    // use it.
    const auto noCurrent = sketchkit::GetCopyColourState(view, CopyColour::AllButCurrent);
    EXPECT_TRUE(noCurrent.checked);
    EXPECT_FALSE(noCurrent.enabled) << "the pencil makes no copies";
    EXPECT_FALSE(sketchkit::GetCopyColourState(view, CopyColour::Normal).checked);

    // Shape 18 is a tool for which the copy modes are enabled.
    CSketchkit::SetCurrentShape(18);
    EXPECT_TRUE(sketchkit::GetCopyColourState(view, CopyColour::Normal).enabled);
    sketchkit::OnCopyNormal(view);
    EXPECT_TRUE(sketchkit::GetCopyColourState(view, CopyColour::Normal).checked);
}

TEST_F(RangeCommands, TheColourUnderThePointerAndTheCurrentColourAsSelection) {
    canvas.setPixel(2, 1, 4);
    EXPECT_EQ(sketchkit::GetSelectedColor(view, TestEditView::at(2, 1)), 4);
    // Scrolling moves the same sort of pointer position off the canvas, where the answer is 255
    // instead of a cell's index.
    view.scroll = {-20, 0};
    EXPECT_EQ(sketchkit::GetSelectedColor(view, {5, 5}), 255) << "left of the canvas";

    std::vector<std::uint32_t> indexes;
    // The flag decides whether the current colour is reported: false leaves the list empty, true
    // adds index 3, and the last call gives that colour's value instead of its index.
    view.GetSelectedColorIndex(indexes, false);
    EXPECT_TRUE(indexes.empty());
    view.GetSelectedColorIndex(indexes, true);
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{3}));
    std::vector<std::uint32_t> colours;
    view.GetSelectedColor(colours, true);
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{drawtest::kItemColors[3]}));
}

}  // namespace
