// The grid view's edits in the running editor: drawings that are still open
// when the tool changes or the editor quits.
#include "app/tests/EditorWindowTest.h"
#include "app/views/MirrorView.h"
#include "settings/groups/MainSettings.h"

#include <utility>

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

// The cross follows the pointer in the pattern view and, with the mirror
// column shown, in the mirror view; both lose it when the pointer leaves.
TEST_F(GridViewMendsTest, TheCrossGoesWithThePointerThatLeavesTheView) {
    SetMainParameters(MainMirror, 1);
    CTarvexDoc& document = NewPattern();
    CPicView& view = ActiveView();
    CMirrorView& mirror = *document.GetMirrorView();
    const auto shown = [&] {
        return std::pair{view.viewport()->grab().toImage(), mirror.viewport()->grab().toImage()};
    };
    const auto leave = [&] {
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(view.viewport(), &left);
    };
    // A new view shows its cross where it moved to the origin.
    leave();
    const auto plain = shown();

    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40),
                     view.viewport()->mapToGlobal(QPoint(40, 40)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    const auto crossed = shown();
    ASSERT_NE(crossed.first, plain.first) << "the cross is drawn";
    ASSERT_NE(crossed.second, plain.second) << "and its line in the mirror";

    leave();
    const auto left = shown();
    EXPECT_EQ(left.first, plain.first);
    EXPECT_EQ(left.second, plain.second);
}

}  // namespace
}  // namespace tarvex
