/*
 * Exercises the range tool, which marks a rectangle of cells on a page and can copy or move what
 * lies inside. Tests either draw the range with the mouse or set it at once with Selection(), then
 * compare the canvas as rows of text and the range object's rectangle. A press outside the range
 * starts a new one, and a press inside picks up a copy that a later press puts down.
 * MainSelectionMode decides whether a drawn range ends at the release or waits for another press,
 * so tests that depend on it set it first.
 */
#include "drawing/dialogs/MoveDlg.h"
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/RectRangeTool.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::CDrawObj;
using sketchkit::CRectRangeTool;
using sketchkit::CSketchkit;
using sketchkit::EditView;

using drawtest::kLeft;

// A 10 x 6 page with a 2 x 2 block of codes 1 and 2 at (1, 1).
class RectRangeTool : public StartedStore {
protected:
    // The tool is the shared instance that FindTool returns, so the static_cast relies on
    // kShapeRange being registered as a CRectRangeTool. The block reads 12 over 21, which makes a
    // copy that is shifted by one cell or mirrored show up in the text rows.
    RectRangeTool()
        : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {10, 6}).pBitmap),
          tool(*static_cast<CRectRangeTool*>(sketchkit::FindTool(sketchkit::kShapeRange))) {
        canvas.setPixel(1, 1, 1);
        canvas.setPixel(2, 1, 2);
        canvas.setPixel(1, 2, 2);
        canvas.setPixel(2, 2, 1);
        CSketchkit::SetKeepTool(false);
        CSketchkit::SetEmbedNewObjects(false);
        view.SetSketchkit(sketchkit::kShapeRange, true, false, false);
    }
    // The cancel comes first, because the tool outlives the view and must not keep an action that
    // belongs to it. The static shape is then put back for later tests.
    ~RectRangeTool() override {
        view.EditCancel(false);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
    }

    void press(int x, int y, unsigned flags = kLeft) {
        view.OnToolLButtonDown(flags, TestEditView::at(x, y));
    }
    void release(int x, int y) { view.OnToolLButtonUp(0, TestEditView::at(x, y)); }
    void move(int x, int y, unsigned flags = 0) {
        view.OnToolMouseMove(flags, TestEditView::at(x, y));
    }
    // Looks the range up afresh on each call, since an edit may remove it. The result is null when
    // page 0 has no range.
    CDrawObj* range() const { return document.GetRangeObject(0, -1); }
    vektest::TextRows cells() const { return vektest::textOfCanvas(canvas); }

    drawtest::TestDocument document;
    QImage& canvas;
    TestEditView view{document};
    CRectRangeTool& tool;
};

// Right and bottom edges are exclusive, so the single cell (4, 3) is {4, 3, 5, 4}. In mode 1 the
// release leaves the range pending, and the second press ends it as one undo step without picking
// up a copy.
TEST_F(RectRangeTool, AClickStartsAOneCellRangeThatTheNextClickKeeps) {
    SetMainParameters(MainSelectionMode, 1);
    press(4, 3);
    release(4, 3);
    EXPECT_TRUE(view.CanCancel());
    ASSERT_NE(range(), nullptr);
    EXPECT_EQ(range()->GetRect(), (Rect{4, 3, 5, 4}));

    press(4, 3);
    EXPECT_FALSE(view.CanCancel());
    EXPECT_EQ(range()->GetRect(), (Rect{4, 3, 5, 4}));
    EXPECT_EQ(drawtest::undoNames(view).size(), 1);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeRange);
}

TEST_F(RectRangeTool, ARangeFollowsThePointerAndStaysOnThePageCanvas) {
    SetMainParameters(MainSelectionMode, 1);
    press(2, 2);
    move(5, 3, kLeft);
    // Both the pressed cell and the cell under the pointer belong to the range: columns 2 to 5 and
    // rows 2 to 3 give exclusive edges 6 and 4, a size of 4 x 2.
    EXPECT_EQ(range()->GetRect(), (Rect{2, 2, 6, 4}));
    QSize size;
    view.GetDrawSize(size);
    EXPECT_EQ(size, QSize(4, 2));

    // The pointer is far off the 10 x 6 page, so the moving corner is held at the last cell (9,
    // 5), which gives the edges 10 and 6.
    move(30, 20, kLeft);
    press(30, 20);
    EXPECT_EQ(range()->GetRect(), (Rect{2, 2, 10, 6}));
}

TEST_F(RectRangeTool, ARangeDrawnUpAndLeftHasANegativeSize) {
    SetMainParameters(MainSelectionMode, 1);
    press(5, 4);
    move(2, 1, kLeft);
    QSize size;
    view.GetDrawSize(size);
    // The sign tells the direction of the drag and the amount counts both end cells: columns 5
    // back to 2 are four, as are rows 4 back to 1. The rectangle has to be normalized before it is
    // compared.
    EXPECT_EQ(size, QSize(-4, -4));
    EXPECT_EQ(range()->GetRect().normalized(), (Rect{2, 1, 6, 5}));
}

// Unlike mode 1, no second press is needed: the release itself ends the action, so nothing is left
// to cancel.
TEST_F(RectRangeTool, WithSelectionModeZeroTheReleaseOfADragKeepsTheRange) {
    SetMainParameters(MainSelectionMode, 0);
    press(1, 1);
    move(3, 4, kLeft);
    release(3, 4);
    EXPECT_FALSE(view.CanCancel());
    EXPECT_EQ(range()->GetRect(), (Rect{1, 1, 4, 5}));
}

// Pressing inside the range picks up a copy; the next press puts it down
// three columns right and two rows down, as one undo step.
TEST_F(RectRangeTool, APickedUpCopyLandsWhereThePointerTookItAsOneUndoStep) {
    SetMainParameters(MainSelectionMode, 1);
    tool.Selection(view, {1, 1, 3, 3});
    const vektest::TextRows before = cells();

    press(1, 1);
    move(4, 3, kLeft);
    QSize moved;
    view.GetDrawSize(moved);
    // While a copy is being carried, the draw size is its offset from the source and not its
    // extent: (4, 3) minus (1, 1) is (3, 2), though the block is 2 x 2.
    EXPECT_EQ(moved, QSize(3, 2));
    press(4, 3);

    EXPECT_EQ(cells(), (vektest::TextRows{
                           "0000000000",
                           "0120000000",
                           "0210000000",
                           "0000120000",
                           "0000210000",
                           "0000000000",
                       }));
    EXPECT_EQ(range()->GetRect(), (Rect{4, 3, 6, 5})) << "the range follows the copy";

    // Cells and range rectangle go back together, so the same undo step must cover both.
    view.EditUndo(1);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(range()->GetRect(), (Rect{1, 1, 3, 3}));
}

TEST_F(RectRangeTool, CtrlWhileMovingShowsTheSourceClearedAndMovesTheCells) {
    SetMainParameters(MainSelectionMode, 1);
    tool.Selection(view, {1, 1, 3, 3});
    const vektest::TextRows before = cells();

    press(1, 1);
    // Ctrl is passed with the move and not with either press. The source is still cleared when the
    // copy is put down, so the key's state at the last move is what counts.
    move(4, 1, kLeft | EditView::kControl);
    const auto* copy =
        dynamic_cast<const sketchkit::CDrawMatrixCopy*>(view.GetPendingAction()->GetObject());
    ASSERT_NE(copy, nullptr);
    // The preview is what shows the cleared source on screen while the canvas itself still waits
    // for the closing press.
    EXPECT_FALSE(copy->GetPreview().isNull());
    press(4, 1);

    EXPECT_EQ(cells(), (vektest::TextRows{
                           "0000000000",
                           "0000120000",
                           "0000210000",
                           "0000000000",
                           "0000000000",
                           "0000000000",
                       }));
    view.EditUndo(1);
    EXPECT_EQ(cells(), before);
}

TEST_F(RectRangeTool, SmoothMoveStepsACopyThatCancelDropsAndFinishPutsDown) {
    tool.Selection(view, {1, 1, 3, 3});
    const vektest::TextRows before = cells();
    tool.MoveDrawRange(view, sketchkit::kMoveRight, 1);
    tool.MoveDrawRange(view, sketchkit::kMoveDown, 1);
    tool.MoveDrawRange(view, 7, 1);
    // The steps so far moved a pending copy and did not touch the canvas, so cancelling leaves the
    // cells as they were.
    EXPECT_TRUE(tool.CancelAction(view, true));
    EXPECT_EQ(cells(), before);

    tool.MoveDrawRange(view, sketchkit::kMoveRight, 0);
    tool.FinishAction(view);
    // One step right puts the copy's left column at 2, so its top right cell, code 2, lands on (3,
    // 1). Column 1 lies outside the copy and therefore shows whether the source was kept.
    EXPECT_EQ(canvas.pixelIndex(3, 1), 2);
    EXPECT_EQ(canvas.pixelIndex(1, 1), 1) << "without cut the source stays";
}

TEST_F(RectRangeTool, SelectionLeavesTheToolIdleForTheNextClick) {
    SetMainParameters(MainSelectionMode, 1);
    // The range covers the whole page, so a press on any page cell would pick up a copy. A point
    // outside is the way to start a new range here, even though the cell it is held to, (9, 5),
    // lies inside the old one.
    tool.Selection(view, {0, 0, 10, 6});
    EXPECT_FALSE(view.CanCancel());
    press(20, 20);  // outside the page: a new range on its nearest cell
    EXPECT_TRUE(view.CanCancel());
    EXPECT_EQ(range()->GetRect(), (Rect{9, 5, 10, 6}));
}

// Esc removes a kept range; the edit that drew it still undoes safely.
TEST_F(RectRangeTool, EscRemovesTheRangeAndItsDrawingStillUndoes) {
    tool.Selection(view, {1, 1, 3, 3});
    tool.Selection(view, {2, 2, 4, 4});
    // Removes the range object while the steps that drew it are still in the undo list. Undoing
    // them must cope with the missing object, and the redo must not bring one back.
    view.OnEditCancel();
    EXPECT_EQ(range(), nullptr);
    view.EditUndo(1);
    view.EditUndo(1);
    EXPECT_EQ(range(), nullptr);
    view.EditRedo(1);
    EXPECT_EQ(document.GetObjects().size(), 0U);
}

TEST_F(RectRangeTool, PropertiesAreSmoothMoveOnAPageWithARangeElseSelection) {
    // No range exists yet, so the selection dialog is the one expected. Each handler is set up
    // before the call that opens its dialog, as the call does not return until the dialog closes.
    vektest::whenModal<sketchkit::CSelectDlg>(
        [](sketchkit::CSelectDlg& dialog) { dialog.reject(); });
    tool.OnEditProperties(view);

    // A second view on the same document, so the moved cells can be read from the fixture's
    // canvas. Being local, it goes away before the document does.
    sketchkit::CNetworkView grid;
    grid.SetDocument(&document);
    grid.SetPageIndex(0);
    tool.Selection(grid, {1, 1, 3, 3});
    vektest::whenModal<sketchkit::CMoveDlg>([](sketchkit::CMoveDlg& dialog) {
        dialog.Step(sketchkit::kMoveRight);
        dialog.accept();
    });
    tool.OnEditProperties(grid);
    EXPECT_EQ(canvas.pixelIndex(3, 1), 2) << "OK puts the moved copy down";
    EXPECT_FALSE(grid.CanCancel());
}

}  // namespace
