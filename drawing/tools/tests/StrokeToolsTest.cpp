// The rubber, the air brush and the zoom tool.
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/Sketchkit.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using Text = vektest::TextRows;

using drawtest::kLeft;

// Fixture for tools that work along the pointer's path, on a page of 6 x 3 cells small enough to
// compare as text. The current colour is code 3, the code that rubbed cells show in these tests.
class StrokeTools : public StartedStore {
protected:
    StrokeTools() {
        CSketchkit::SetKeepTool(true);
        CSketchkit::SetEmbedNewObjects(false);
        m_document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {6, 3});
        sketchkit::DrawObjPropTag properties;
        properties.colour = drawtest::kItemColors[3];
        properties.colourIndex = 3;
        m_document.SetDrawObjProp(properties);
        SetRubberParameters(0, 1);
    }
    // The pending action is cancelled before the members go. Keep-tool, the current shape and the
    // symmetry hints are shared beyond this fixture, so they are put back for the tests that
    // follow.
    ~StrokeTools() override {
        m_view.EditCancel(false);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        CSketchkit::SetKeepTool(false);
        SetHintParameters(HintSymmetry, 0);
        SetHintParameters(HintMiddle, 0);
    }

    // Presses at the first cell, drags through the others and lets go at
    // the last.
    void stroke(EditView& view, const std::vector<QPoint>& cells) {
        // The list must not be empty, because front() and back() are read unchecked. The loop
        // sends the first cell again as a move, so even a stroke of one cell gets a press, a move
        // and a release.
        view.OnToolLButtonDown(kLeft, TestEditView::at(cells.front().x(), cells.front().y()));
        for (const QPoint cell : cells) {
            view.OnToolMouseMove(kLeft, TestEditView::at(cell.x(), cell.y()));
        }
        view.OnToolLButtonUp(0, TestEditView::at(cells.back().x(), cells.back().y()));
    }
    // Reads the first canvas of the document, whichever view the stroke went through.
    Text cells() { return vektest::textOfCanvas(*m_document.m_canvases.front()->pBitmap); }

    drawtest::TestDocument m_document;
    TestEditView m_view{m_document};
};

TEST_F(StrokeTools, OneRubberStrokeIsOneStepAndMovesWithoutTheButtonRubNothing) {
    m_view.SetSketchkit(sketchkit::kShapeRubber, true, false, false);
    // No button is held and no press came before, so these moves must leave both the cells and the
    // undo list alone.
    m_view.OnToolMouseMove(0, TestEditView::at(1, 1));
    m_view.OnToolMouseMove(0, TestEditView::at(2, 1));
    EXPECT_EQ(cells(), (Text{"000000", "000000", "000000"}));
    EXPECT_TRUE(drawtest::undoNames(m_view).isEmpty());

    // The pointer jumps from column 2 to column 4. Column 3 stays 0, giving 033030, so the rubber
    // works on the reported cells and does not fill the gap between them.
    stroke(m_view, {{1, 1}, {2, 1}, {4, 1}});
    EXPECT_EQ(cells(), (Text{"000000", "033030", "000000"}));
    EXPECT_EQ(drawtest::undoNames(m_view), QStringList{u"Do rubber"_qs});
    m_view.EditUndo(1);
    EXPECT_EQ(cells(), (Text{"000000", "000000", "000000"}));
}

TEST_F(StrokeTools, APressOnAPageWithoutACanvasStartsNoStroke) {
    // This view shows page 1, while the fixture added a canvas for page 0 alone.
    TestEditView other(m_document, 1);
    other.SetSketchkit(sketchkit::kShapeRubber, true, false, false);
    stroke(other, {{1, 1}, {2, 1}});
    EXPECT_TRUE(drawtest::undoNames(other).isEmpty());
    EXPECT_FALSE(other.CanCancel());
}

TEST_F(StrokeTools, WithSymmetricDrawingOnlyTheAirBrushAddsAMirroredStep) {
    SetHintParameters(HintSymmetry, 1);
    SetHintParameters(HintMiddle, 1);
    // The stroke at column 1 is off the axis at 3, so it has a mirror image to add. The same
    // settings stay on for the rubber below.
    m_view.mirrorAxis = 3;
    m_view.SetSketchkit(sketchkit::kShapeAirBrush, true, false, false);
    stroke(m_view, {{1, 1}});
    EXPECT_EQ(drawtest::undoNames(m_view), (QStringList{u"Do air brush"_qs, u"Do air brush"_qs}));

    // Empties the undo list, so that the names checked next come from the rubber alone.
    m_view.RemoveAllAction();
    m_view.SetSketchkit(sketchkit::kShapeRubber, true, false, false);
    stroke(m_view, {{1, 1}});
    EXPECT_EQ(drawtest::undoNames(m_view), QStringList{u"Do rubber"_qs});
}

TEST_F(StrokeTools, TheZoomToolZoomsAtTheReleasePoint) {
    m_view.SetSketchkit(sketchkit::kShapeZoom, true, false, false);
    m_view.OnToolLButtonDown(kLeft, {5, 5});
    m_view.OnToolMouseMove(kLeft, {30, 20});
    // Press and drag must not zoom yet. The points are client pixels, and the recorded one is that
    // of the release, (30, 20), not the press at (5, 5).
    EXPECT_TRUE(m_view.zoomClicks.empty());
    m_view.OnToolLButtonUp(0, {30, 20});
    EXPECT_EQ(m_view.zoomClicks, std::vector<QPoint>{QPoint(30, 20)});
}

}  // namespace
