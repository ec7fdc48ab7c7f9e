/*
 * Drives the point-based drawing tools through a test view and checks the cells, object points and
 * undo names they leave behind. Mouse helpers take cell coordinates, turn them into client points
 * and feed the view's handlers, which pass them to the tool picked with choose(). The pencil's
 * result is read from the canvas, while polygons and curves are read from the document's object
 * list, because embedding is switched off. A test must choose a tool before its first press, and
 * an object of several points stays pending between presses.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/objects/DrawPoly.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/Sketchkit.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::TestEditView;
using sketchkit::CDrawPoly;
using sketchkit::CSketchkit;
using sketchkit::EditView;

using drawtest::kInk;
using drawtest::kLeft;

// The order of the members matters: canvas is a reference into the page that document creates, and
// view is built on document, so document has to be declared first.
class PointTools : public StartedStore {
protected:
    PointTools() : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {30, 20}).pBitmap) {
        sketchkit::DrawObjPropTag properties;
        properties.colourIndex = kInk;
        properties.colour = drawtest::kItemColors[kInk];
        document.SetDrawObjProp(properties);
        // Shape, keep-tool and embed flags are set through static functions and so outlive a
        // single fixture. Setting them here stops one test's choice from leaking into the next.
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        CSketchkit::SetKeepTool(false);
        CSketchkit::SetEmbedNewObjects(false);
        SetHintParameters(HintSymmetry, 0);
    }
    // Ends a stroke that a failed test left pending, while the view and document it refers to
    // still exist.
    ~PointTools() override { view.EditCancel(false); }

    void choose(int shape) { view.SetSketchkit(shape, true, false, false); }
    void press(int x, int y) { view.OnToolLButtonDown(kLeft, TestEditView::at(x, y)); }
    void drag(int x, int y) { view.OnToolMouseMove(kLeft, TestEditView::at(x, y)); }
    // Flags of 0 mean that no button is held, which is how the pointer travels between the presses
    // of a polygon or curve.
    void hover(int x, int y) { view.OnToolMouseMove(0, TestEditView::at(x, y)); }
    void release(int x, int y) { view.OnToolLButtonUp(0, TestEditView::at(x, y)); }
    void doubleClick(int x, int y) { view.OnToolLButtonDblClk(kLeft, TestEditView::at(x, y)); }

    // The cells of the given code.
    std::vector<QPoint> cellsOf(std::uint8_t code) const { return drawtest::cellsOf(canvas, code); }
    // Needs a non-empty object list, since back() on an empty one is undefined. An object of
    // another type makes the cast throw std::bad_cast and fails the test.
    const CDrawPoly& drawnObject() const {
        return dynamic_cast<const CDrawPoly&>(*document.GetObjects().back());
    }
    QStringList undoNames() const { return drawtest::undoNames(view); }

    drawtest::TestDocument document;
    QImage& canvas;
    TestEditView view{document};
};

TEST_F(PointTools, APencilClickLeavesOneCellAsOneUndoStep) {
    choose(sketchkit::kShapePencil);
    press(4, 5);
    release(4, 5);
    EXPECT_EQ(cellsOf(kInk), std::vector<QPoint>{QPoint(4, 5)});
    EXPECT_TRUE(document.GetObjects().empty()) << "the stroke became cells";
    EXPECT_EQ(undoNames(), QStringList{u"Draw pencil"_qs});
    view.EditUndo(1);
    EXPECT_TRUE(cellsOf(kInk).empty());
}

// The pointer runs diagonally through (3, 2), (4, 3) and (5, 4), but with funcView set the column
// of the press is kept and just the rows advance, giving column 3 in rows 2 to 4.
TEST_F(PointTools, APencilStrokeInTheFunctionLineViewRunsDownItsColumn) {
    view.funcView = true;
    choose(sketchkit::kShapePencil);
    press(3, 2);
    drag(4, 3);
    drag(5, 4);
    release(5, 4);
    EXPECT_EQ(cellsOf(kInk), (std::vector<QPoint>{{3, 2}, {3, 3}, {3, 4}}));
}

TEST_F(PointTools, APolygonsDoubleClickDropsThePointOfItsLastPress) {
    choose(sketchkit::kShapePolygon);
    press(5, 5);
    hover(9, 5);
    press(9, 5);
    // A double click follows an ordinary press on the same cell, so (9, 5) reaches the tool twice.
    // The finished object must hold it once.
    doubleClick(9, 5);
    ASSERT_EQ(document.GetObjects().size(), 1u) << "without the embed flag it stays an object";
    EXPECT_EQ(drawnObject().GetPoints(), (std::vector<QPoint>{{5, 5}, {9, 5}}));
    EXPECT_EQ(undoNames(), QStringList{u"Draw polyline"_qs});
}

TEST_F(PointTools, APressOnAnEarlierVertexAddsNothing) {
    choose(sketchkit::kShapePolygon);
    press(2, 2);
    hover(8, 2);
    press(8, 2);
    hover(8, 8);
    press(8, 8);
    // Cell (2, 2) is already the first vertex, so this press neither adds a point nor ends the
    // object. The double click at (4, 9) has no press before it there and still supplies the
    // fourth point.
    press(2, 2);
    hover(4, 9);
    doubleClick(4, 9);
    EXPECT_EQ(drawnObject().GetPoints(), (std::vector<QPoint>{{2, 2}, {8, 2}, {8, 8}, {4, 9}}));
}

TEST_F(PointTools, AThreePointCurveEndsAtTheThirdPress) {
    SetMainParameters(MainCurveMode, 1);
    choose(sketchkit::kShapeCurve);
    press(2, 10);
    hover(6, 4);
    press(12, 10);  // the end
    hover(7, 2);
    doubleClick(7, 2);
    ASSERT_EQ(document.GetObjects().size(), 1u);
    EXPECT_NE(view.GetPendingAction(), nullptr) << "double clicks do not end it";
    press(7, 2);  // the bend
    EXPECT_EQ(view.GetPendingAction(), nullptr);
    // The points are stored along the curve and not in the order of the presses: start (2, 10),
    // end (12, 10) and bend (7, 2) become start, bend, end.
    EXPECT_EQ(drawnObject().GetPoints(), (std::vector<QPoint>{{2, 10}, {7, 2}, {12, 10}}));
}

TEST_F(PointTools, OnlyTheCurveToolHasOptionsAndTheyChooseTheCurveMode) {
    for (const int shape : {sketchkit::kShapePencil, sketchkit::kShapePolygon,
                            sketchkit::kShapeScribble, sketchkit::kShapeClosedCurve}) {
        EXPECT_FALSE(sketchkit::FindTool(shape)->CanEditProperties(view)) << shape;
    }
    CSketchkit& curve = *sketchkit::FindTool(sketchkit::kShapeCurve);
    ASSERT_TRUE(curve.CanEditProperties(view));
    // The handler has to be in place before OnEditProperties, because the modal dialog would
    // otherwise wait with nobody to answer it. It picks index 1, which is also the value stored as
    // the curve mode.
    vektest::whenModal<sketchkit::CCurveDlg>([](sketchkit::CCurveDlg& dialog) {
        auto* modes = dialog.findChild<QComboBox*>(u"mode"_qs);
        EXPECT_EQ(modes->currentIndex(), 0);
        modes->setCurrentIndex(1);
        dialog.accept();
    });
    curve.OnEditProperties(view);
    EXPECT_EQ(GetMainParameters(MainCurveMode), 1);
}

TEST_F(PointTools, TheMirroredStrokeIsAnUndoStepOfItsOwnUnlessOnTheAxis) {
    SetHintParameters(HintSymmetry, 1);
    SetHintParameters(HintMiddle, 1);
    // A column x is mirrored to 2 * 10 - x, so columns 4 and 5 come out as 16 and 15.
    view.mirrorAxis = 10;
    choose(sketchkit::kShapePencil);
    press(4, 3);
    drag(5, 3);
    release(5, 3);
    EXPECT_EQ(cellsOf(kInk), (std::vector<QPoint>{{4, 3}, {5, 3}, {15, 3}, {16, 3}}));
    EXPECT_EQ(undoNames().size(), 2);
    // A single undo takes back the mirrored cells and leaves the drawn ones, so the mirror was
    // registered after the stroke.
    view.EditUndo(1);
    EXPECT_EQ(cellsOf(kInk), (std::vector<QPoint>{{4, 3}, {5, 3}}));

    // Column 10 mirrors onto itself. One step was left after the undo and the dot adds one, making
    // 2; a mirrored step would make it 3.
    press(10, 8);
    release(10, 8);
    EXPECT_EQ(undoNames().size(), 2) << "a dot on the axis has no mirror";
}

TEST_F(PointTools, ChoosingAnotherToolCancelsTheObjectInProgress) {
    choose(sketchkit::kShapeScribble);
    press(2, 2);
    hover(6, 6);
    EXPECT_TRUE(view.CanCancel());
    choose(sketchkit::kShapeSelect);
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_EQ(view.GetPendingAction(), nullptr);
    // A cancelled object is undone without being registered, so there is no step for it in the
    // undo list.
    EXPECT_FALSE(view.CanUndo());
}

}  // namespace
