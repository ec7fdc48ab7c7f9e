/*
 * Exercises the tool registry and the path from mouse input through the current tool to the view's
 * running edit and its undo list. Tools are looked up by shape code, and the current shape and its
 * flags are static members of CSketchkit, so the fixture sets them before each test and cancels
 * whatever edit is left afterwards. Some tests press through a tool, while others start an action
 * straight on the view to look at the edit alone. Settings that matter to a test are written in
 * that test just before they are used.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/undo/ObjectActions.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using sketchkit::FindTool;
using sketchkit::GetShapeActionId;

TEST(ToolRegistry, EveryShapeWithAToolFindsItAndTheRestFindNone) {
    // Code 51 lies past the scan below; the other four fall inside it and are the gaps that the
    // count allows for.
    for (const int shape : {14, 17, 24, 27, 51}) {
        EXPECT_EQ(FindTool(shape), nullptr) << shape;
    }
    int tools = 0;
    for (int shape = 0; shape <= 50; ++shape) {
        if (const CSketchkit* tool = FindTool(shape)) {
            EXPECT_EQ(tool->GetShape(), shape);
            ++tools;
        }
    }
    // Codes 0 to 50 are 51 shapes; without 14, 17, 24 and 27 that leaves 47.
    EXPECT_EQ(tools, 47);
}

TEST(ToolRegistry, ShapesNameTheirEditsAndFilledFormsOneLower) {
    EXPECT_EQ(GetShapeActionId(3, true), 61498);
    EXPECT_EQ(GetShapeActionId(3, false), 61499);
    EXPECT_EQ(GetShapeActionId(2, true), 61496) << "a line has no filled form";
    // Shape 14 has no tool in the test above yet still has an edit id, so an id does not imply a
    // tool.
    EXPECT_EQ(GetShapeActionId(14, false), 61450);
    EXPECT_EQ(GetShapeActionId(31, false), 103);
    EXPECT_EQ(GetShapeActionId(11, true), 61508);
}

class ToolDispatch : public StartedStore {
protected:
    // The shape and flags are static and outlive each fixture, so a value left by an earlier test
    // would carry over without these calls.
    ToolDispatch() {
        document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {40, 30});
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        CSketchkit::SetKeepTool(false);
        CSketchkit::SetEmbedNewObjects(false);
    }
    // The destructor body runs before the members are destroyed, so the view and its document
    // still exist while the edit is cancelled.
    ~ToolDispatch() override { view.EditCancel(false); }

    // Looks the tool up again on each call, so it follows a change of shape. The result is
    // dereferenced unchecked: the current shape must be one that has a tool.
    CSketchkit& tool() { return *FindTool(CSketchkit::CurrentShape()); }

    drawtest::TestDocument document;
    // Declared after the document because it is built on it; members are destroyed in reverse
    // order, so the view goes first.
    TestEditView view{document};
};

TEST_F(ToolDispatch, ADragStartsThreeUnitsFromThePress) {
    CSketchkit& select = tool();
    select.OnLButtonDown(view, EditView::kLeftButton, {50, 50});
    EXPECT_FALSE(select.IsDrag(view, {52, 50}));
    // Two units on both axes is about 2.8 in a straight line, still short of three.
    EXPECT_FALSE(select.IsDrag(view, {52, 52}));
    EXPECT_TRUE(select.IsDrag(view, {53, 50}));
}

TEST_F(ToolDispatch, TheRightButtonPansAndStopsAtTheOrigin) {
    view.scroll = {2, 0};
    CSketchkit& select = tool();
    select.SetScrollAnchor(view, EditView::kRightButton, {100, 100});
    // The pointer moves 5 left and 5 up, and the scroll goes the other way: 2 + 5 = 7 and 0 + 5 =
    // 5.
    select.OnMouseMove(view, EditView::kRightButton, {95, 95});
    EXPECT_EQ(view.scroll, QPoint(7, 5));
    // Following the pointer to here would take the scroll to -18 and -30, so both axes stop at 0.
    select.OnMouseMove(view, EditView::kRightButton, {120, 130});
    EXPECT_EQ(view.scroll, QPoint(0, 0));
}

TEST_F(ToolDispatch, ARunningEditScrollsAtTheFringeOnlyWhenAsked) {
    auto object = std::make_unique<drawtest::TestObject>(platform::Rect{0, 0, 2, 2});
    // The action is started on the view itself, so an edit is running although no tool was
    // pressed.
    view.StartAction(std::make_unique<sketchkit::CAddAction>(view, 61499, std::move(object)));
    SetMainParameters(MainFringeScroll, 0);
    tool().OnMouseMove(view, 0, {395, 150});
    EXPECT_EQ(view.scroll, QPoint(0, 0));
    SetMainParameters(MainFringeScroll, 1);
    tool().OnMouseMove(view, 0, {395, 10});
    EXPECT_EQ(view.scroll, QPoint(8, 0)) << "clamped at the top";
}

TEST_F(ToolDispatch, ChoosingAToolComparesAllButTheHideRangeFlag) {
    auto range = std::make_unique<drawtest::TestObject>(platform::Rect{1, 1, 4, 4},
                                                        drawtest::ObjectKind::Range);
    sketchkit::CDrawObj* shownRange = document.Add(std::move(range), 0, -1);
    // Only the third argument, which asks for the range to be hidden, differs from the state the
    // fixture set.
    view.SetSketchkit(sketchkit::kShapeSelect, false, true, false);
    EXPECT_TRUE(shownRange->IsShown()) << "nothing else differs: nothing happens";

    // With deletion off, hiding leaves the object in the document, so the same pointer can be
    // checked when the range is shown again.
    SetDrawParameters(DrawDeleteOnHide, 0);
    view.SetSketchkit(sketchkit::kShapePencil, false, true, false);
    EXPECT_FALSE(shownRange->IsShown());
    view.SetSketchkit(sketchkit::kShapeLine, false, false, false);
    EXPECT_TRUE(shownRange->IsShown());

    SetDrawParameters(DrawDeleteOnHide, 1);
    view.SetSketchkit(sketchkit::kShapeRect, false, true, false);
    // Asks the document instead of the old pointer, because this hide removes the range.
    EXPECT_EQ(document.GetRangeObject(0, -1), nullptr);
}

TEST_F(ToolDispatch, UndoWaitsForTheRunningEditAndAClickFinishesAnArrowMove) {
    sketchkit::CDrawObj* object =
        document.Add(std::make_unique<drawtest::TestObject>(platform::Rect{1, 1, 3, 3}), 0, -1);
    view.StartAction(
        std::make_unique<sketchkit::CMoveSingleAction>(view, sketchkit::ObjectRefs{object}));
    // The move comes after the action has started, so undo has the earlier rectangle to return to.
    object->MoveTo({2, 1, 4, 3}, nullptr);
    EXPECT_TRUE(view.ActionRuning());
    EXPECT_FALSE(view.CanUndo());

    // The press ends the running edit by finishing it, not cancelling it, which is why it can be
    // undone next.
    view.OnToolLButtonDown(EditView::kLeftButton, TestEditView::at(20, 20));
    EXPECT_FALSE(view.ActionRuning());
    ASSERT_TRUE(view.CanUndo());
    QStringList names;
    view.GetUndoActionList(names);
    EXPECT_EQ(names, QStringList{u"Move a object by arrows"_qs});
    view.EditUndo(1);
    EXPECT_EQ(object->GetRect(), (platform::Rect{1, 1, 3, 3}));
}

TEST_F(ToolDispatch, ARunningEditInOneViewKeepsTheOthersAwayFromItsTool) {
    TestEditView other(document);
    view.SetSketchkit(sketchkit::kShapeLine, true, false, false);
    tool().OnLButtonDown(view, EditView::kLeftButton, {10, 10});
    EXPECT_TRUE(tool().Accepts(view));
    EXPECT_FALSE(tool().Accepts(other));
    view.SetSketchkit(sketchkit::kShapeSelect, false, false, false);
    // Looks up the line tool by its code, since tool() would now return the select tool.
    EXPECT_TRUE(FindTool(sketchkit::kShapeLine)->GetActiveView() == nullptr)
        << "choosing another tool cancels the edit";
}

TEST_F(ToolDispatch, ACancelledEditIsUndoneAndAContextRequestFallsBack) {
    auto object = std::make_unique<drawtest::TestObject>(platform::Rect{0, 0, 2, 2});
    view.StartAction(std::make_unique<sketchkit::CAddAction>(view, 61499, std::move(object)));
    // Starting the add action already puts the object in the document; cancelling takes it out
    // again.
    EXPECT_EQ(document.GetObjects().size(), 1u);
    view.ActionCancel();
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_FALSE(view.ActionFinish(false, false)) << "nothing runs any more";

    // A drawing tool falls back only for a request where it was last pressed.
    view.SetSketchkit(sketchkit::kShapePencil, true, false, false);
    view.OnToolLButtonDown(EditView::kLeftButton, {33, 33});
    view.OnToolLButtonUp(0, {33, 33});
    // The last press was at (33, 33), so a request 17 units to the right leaves the pencil chosen.
    view.OnToolCancel({50, 33});
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapePencil);
    view.OnToolCancel({33, 33});
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
    ASSERT_FALSE(view.shapeChanges.empty());
    EXPECT_EQ(view.shapeChanges.back(), std::make_pair(1, 0));
}

TEST_F(ToolDispatch, SymmetricDrawingNeedsBothHintSettings) {
    for (const auto& [symmetry, middle, expected] :
         {std::tuple{1, 1, true}, {1, 0, false}, {0, 1, false}}) {
        // Both settings are written on each pass, so no row depends on the one before it.
        SetHintParameters(HintSymmetry, symmetry);
        SetHintParameters(HintMiddle, middle);
        EXPECT_EQ(tool().DrawSymmetryBitmap(view), expected);
    }
}

}  // namespace
