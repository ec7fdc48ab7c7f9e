/*
 * Checks how the selection tool turns presses, drags and arrow keys into panning, zooming,
 * selecting, moving, resizing and embedding. Which of these a press starts depends on
 * DrawEnabledEmbed, on the modifier keys and on whether it hits an object or a handle. Tests place
 * objects straight into the document, send client pixel positions to the view, and then compare
 * object rectangles, scroll position and undo names. A move or resize changes the object while it
 * is pending and becomes an undo step when it ends, whereas a cancel restores the old rectangle.
 */
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/SelectTool.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using drawtest::undoNames;
using platform::Rect;
using sketchkit::CDrawObj;
using sketchkit::CSelectTool;
using sketchkit::EditView;

using drawtest::kLeft;

// The selection tool in a test view over a 40 x 30 canvas, cells 10 pixels
// square; objects are selectable unless a test switches "EnabledEmbed" off.
class SelectTool : public StartedStore {
protected:
    SelectTool() {
        document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {40, 30});
        // Settings and the current shape must be in place before the first press, as they decide
        // whether it selects or pans.
        SetDrawParameters(DrawEnabledEmbed, 1);
        sketchkit::CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
    }
    ~SelectTool() override { view.EditCancel(false); }

    CSelectTool& tool() {
        return dynamic_cast<CSelectTool&>(*sketchkit::FindTool(sketchkit::kShapeSelect));
    }
    // The document takes ownership. The returned pointer is for looking at the object and holds as
    // long as the document keeps it.
    CDrawObj* add(const Rect& position) {
        return document.Add(std::make_unique<drawtest::TestObject>(position), 0, -1);
    }
    void press(QPoint client, unsigned flags = kLeft) { view.OnToolLButtonDown(flags, client); }
    void move(QPoint client, unsigned flags = kLeft) { view.OnToolMouseMove(flags, client); }
    void release(QPoint client, unsigned flags = 0) { view.OnToolLButtonUp(flags, client); }

    drawtest::TestDocument document;
    TestEditView view{document};
};

TEST_F(SelectTool, WithoutEnabledEmbedEveryPressPansAndCtrlOrShiftZoom) {
    SetDrawParameters(DrawEnabledEmbed, 0);
    add({5, 5, 15, 15});
    view.scroll = {2, 0};
    press({100, 100});
    EXPECT_TRUE(view.GetSelection().empty()) << "a press on an object never selects it";
    move({95, 95});
    // The page moves against the pointer: scroll (2, 0) plus the way back from (100, 100) to (95,
    // 95) gives (7, 5).
    EXPECT_EQ(view.scroll, QPoint(7, 5));
    // The same sum gives 2 + 100 - 300 = -198 across, which is below zero and is held at 0.
    move({300, 300});
    EXPECT_EQ(view.scroll, QPoint(0, 0)) << "clamped at the origin";
    release({300, 300});
    EXPECT_EQ(tool().GetMode(), CSelectTool::Mode::Idle);

    press({100, 100}, kLeft | EditView::kControl);
    move({50, 50}, kLeft | EditView::kControl);
    EXPECT_EQ(view.scroll, QPoint(0, 0)) << "a zoom click does not pan";
    release({50, 50});
    // There is no release after this press, yet its zoom is in the list below, so the zoom happens
    // on the press. Ctrl gives +4 and Shift gives -4.
    press({100, 100}, kLeft | EditView::kShift);
    EXPECT_EQ(view.zooms, (std::vector<std::pair<float, bool>>{{4.0F, true}, {-4.0F, true}}));
}

TEST_F(SelectTool, AClickSelectsTheObjectUnderItAndAClickBesideEmptiesTheSelection) {
    CDrawObj* object = add({5, 5, 15, 15});
    press(TestEditView::at(8, 8));
    release(TestEditView::at(8, 8));
    EXPECT_EQ(view.GetSelection(), sketchkit::ObjectRefs{object});
    press(TestEditView::at(30, 25));
    release(TestEditView::at(30, 25));
    EXPECT_TRUE(view.GetSelection().empty());
}

TEST_F(SelectTool, ASelectedObjectFollowsThePointerAfterAClickUntilTheNextPress) {
    CDrawObj* object = add({5, 5, 15, 15});
    view.Select(object, false);
    press(TestEditView::at(8, 8));
    // Letting go on the pressed cell does not end the move. The object stays attached and follows
    // moves without a button: from (8, 8) to (11, 10) shifts it by 3 columns and 2 rows.
    release(TestEditView::at(8, 8));
    move(TestEditView::at(11, 10), 0);
    EXPECT_EQ(object->GetRect(), (Rect{8, 7, 18, 17}));
    // This press only puts the object down. It starts no new action, which is why the later move
    // to (20, 20) has no effect.
    press(TestEditView::at(11, 10));
    EXPECT_FALSE(view.ActionRuning());
    EXPECT_EQ(undoNames(view), QStringList{u"Move"_qs});
    move(TestEditView::at(20, 20), 0);
    EXPECT_EQ(object->GetRect(), (Rect{8, 7, 18, 17})) << "dropped";
    view.EditUndo(1);
    EXPECT_EQ(object->GetRect(), (Rect{5, 5, 15, 15}));
}

TEST_F(SelectTool, DragsWithShiftHeldMoveAcrossOnlyAndWithCtrlUpAndDownOnly) {
    CDrawObj* object = add({5, 5, 15, 15});
    view.Select(object, false);
    for (const auto& [flags, expected] : {std::pair{EditView::kShift, Rect{9, 5, 19, 15}},
                                          std::pair{EditView::kControl, Rect{9, 8, 19, 18}}}) {
        const platform::Rect before = object->GetRect();
        // One cell in from the corner, so the press takes hold of the object itself and not of its
        // corner handle.
        const QPoint start = TestEditView::at(before.left + 1, before.top + 1);
        // Held at the press, the keys would zoom.
        press(start);
        // 40 by 30 pixels are 4 columns and 3 rows. Shift keeps the columns, so left goes from 5
        // to 9; Ctrl, starting from that result, keeps the rows, so top goes from 5 to 8.
        move(start + QPoint(40, 30), kLeft | flags);
        release(start + QPoint(40, 30), flags);
        EXPECT_EQ(object->GetRect(), expected) << flags;
    }
    EXPECT_EQ(undoNames(view), (QStringList{u"Move"_qs, u"Move"_qs}));
}

TEST_F(SelectTool, AHandleOfTheOnlySelectedObjectResizesItAndACancelPutsItBack) {
    CDrawObj* object = add({5, 5, 15, 15});
    view.Select(object, false);
    // Handle 5, the bottom-right corner, at pixel (150, 150).
    press({151, 151});
    // The pointer travels 50 by 30 pixels from the handle, so the right edge goes from 15 to 20
    // and the bottom from 15 to 18, while the top left corner stays put.
    move({201, 181});
    EXPECT_EQ(object->GetRect(), (Rect{5, 5, 20, 18}));
    view.EditCancel(true);
    EXPECT_EQ(object->GetRect(), (Rect{5, 5, 15, 15}));
    EXPECT_EQ(tool().GetMode(), CSelectTool::Mode::Idle);
    EXPECT_TRUE(undoNames(view).isEmpty());

    press({151, 151});
    move({201, 181});
    release({201, 181});
    EXPECT_EQ(undoNames(view), QStringList{u"Resize"_qs});
}

// Every selected object moves, and one undo puts all of them back.
TEST_F(SelectTool, ArrowKeysMoveTheSelectionACellAPressAsOneStep) {
    CDrawObj* first = add({5, 5, 15, 15});
    CDrawObj* second = add({20, 5, 25, 10});
    view.Select(first, false);
    view.Select(second, true);
    for (int n = 0; n < 3; ++n) {
        view.MoveSelection(Qt::Key_Right);
    }
    view.MoveSelection(Qt::Key_Up);
    // Home is not an arrow key and must change nothing. Three steps right and one up turn (5, 5)
    // into (8, 4).
    view.MoveSelection(Qt::Key_Home);
    EXPECT_EQ(first->GetRect(), (Rect{8, 4, 18, 14}));
    EXPECT_EQ(second->GetRect(), (Rect{23, 4, 28, 9}));
    // Arrow moves collect in one pending action. A press on an empty cell finishes it, and only
    // then does its single step appear in the undo list.
    press(TestEditView::at(35, 25));
    EXPECT_EQ(undoNames(view), QStringList{u"Move a object by arrows"_qs});
    view.EditUndo(1);
    EXPECT_EQ(first->GetRect(), (Rect{5, 5, 15, 15}));
    EXPECT_EQ(second->GetRect(), (Rect{20, 5, 25, 10}));

    view.ClearSelection();
    view.MoveSelection(Qt::Key_Right);
    EXPECT_FALSE(view.ActionRuning()) << "nothing to move";
}

TEST_F(SelectTool, ADoubleClickEmbedsThePageObjectsAsOneStep) {
    view.OnToolLButtonDblClk(kLeft, TestEditView::at(1, 1));
    EXPECT_TRUE(undoNames(view).isEmpty()) << "nothing on the page";

    document.Add(
        std::make_unique<drawtest::FilledObject>(Rect{2, 2, 4, 4}, drawtest::kItemColors[3]), 0,
        -1);
    // The double click lands beside the object, which covers cells 2 and 3 both ways. It is
    // embedded all the same, so the command works on the page and not on what is under the
    // pointer. The 2 x 2 object becomes four cells of code 3.
    view.OnToolLButtonDblClk(kLeft, TestEditView::at(1, 1));
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_EQ(drawtest::cellsOf(*document.GetCanvas(0), 3).size(), 4u);
    EXPECT_EQ(undoNames(view), QStringList{u"Do single copy"_qs});
    view.EditUndo(1);
    EXPECT_TRUE(drawtest::cellsOf(*document.GetCanvas(0), 3).empty());
}

}  // namespace
