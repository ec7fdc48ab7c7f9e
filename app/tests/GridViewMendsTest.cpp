// The grid view's edits in the running editor: drawings that are still open
// when the tool changes or the editor quits.
#include "app/tests/EditorWindowTest.h"

namespace tarvex {
namespace {

constexpr std::uint8_t kMendDrawnCode = 4;

using GridViewMendsTest = EditorWindowTest;

// The fixture's main window goes before its documents, as in the program.
TEST_F(GridViewMendsTest, TheEditorQuitsWhileAPolygonIsStillOpen) {
    NewPencilPattern(kMendDrawnCode);
    ActiveView().SetSketchkit(sketchkit::kShapePolygon, true, false, false);
    DrawAcross({{2, 2}});
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    m_frame.close();
}

// The polygon's one click is cancelled by the change of tool: its object
// leaves the document and must leave the view's selection with it.
TEST_F(GridViewMendsTest, AStrokeAfterAnOpenPolygonLandsAndNothingRemovedStaysSelected) {
    CTarvexDoc& document = NewPencilPattern(kMendDrawnCode);
    CPicView& view = ActiveView();
    view.SetSketchkit(sketchkit::kShapePolygon, true, false, false);
    DrawAcross({{2, 2}});
    view.SetSketchkit(sketchkit::kShapePencil, true, false, false);
    EXPECT_TRUE(view.GetSelection().empty());

    DrawAcross({{1, 5}, {2, 5}, {3, 5}});
    EXPECT_EQ(Code(document, {2, 5}), kMendDrawnCode);
    view.EditUndo(1);
    EXPECT_EQ(Code(document, {2, 5}), 0);
    for (const sketchkit::CDrawObj* selected : view.GetSelection()) {
        EXPECT_GE(document.IndexOf(selected), 0) << "an undone stroke is no longer selected";
    }
}

}  // namespace
}  // namespace tarvex
