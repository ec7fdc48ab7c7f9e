/*
 * Exercises the commands that act on drawing objects: align, resize, restack, recolour, restyle,
 * format text, delete and rotate. The fixture puts a document with one canvas behind a test view.
 * Its tests add objects, usually select them in that view, call a free command function and then
 * check the objects and the undo names. Colour, width and font edits stay open after the command
 * returns, so a test closes them with ActionFinish before it counts on their undo step.
 */
#include "drawing/objects/DrawText.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/view/ObjectCommands.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using drawtest::undoNames;
using platform::Rect;
using sketchkit::CDrawObj;
using sketchkit::ObjectLayout;

// Rectangles read left, top, right, bottom. The object is 4 wide and 6 high, and an alignment
// keeps that size: for "centre" the reference's middle is x 5, so the left edge lands on 5 - 2 =
// 3. "middle" and "bottom" give tops of -1 and -2, so a result may lie above the canvas. Only the
// two whole layouts use the data rectangle.
TEST(ObjectLayout, EachLayoutPlacesTheObjectAfterTheReferenceOrTheData) {
    const Rect reference{0, 0, 10, 4};
    const Rect object{20, 10, 24, 16};
    const Rect data{0, 0, 40, 30};
    struct Case {
        const char* name;
        ObjectLayout layout;
        Rect expected;
    };
    for (const Case& c : {
             Case{.name = "left", .layout = ObjectLayout::AlignLefts, .expected = {0, 10, 4, 16}},
             {.name = "centre", .layout = ObjectLayout::AlignCenters, .expected = {3, 10, 7, 16}},
             {.name = "right", .layout = ObjectLayout::AlignRights, .expected = {6, 10, 10, 16}},
             {.name = "top", .layout = ObjectLayout::AlignTops, .expected = {20, 0, 24, 6}},
             {.name = "middle", .layout = ObjectLayout::AlignMiddles, .expected = {20, -1, 24, 5}},
             {.name = "bottom", .layout = ObjectLayout::AlignBottoms, .expected = {20, -2, 24, 4}},
             {.name = "width", .layout = ObjectLayout::SameWidth, .expected = {20, 10, 30, 16}},
             {.name = "height", .layout = ObjectLayout::SameHeight, .expected = {20, 10, 24, 14}},
             {.name = "size", .layout = ObjectLayout::SameSize, .expected = {20, 10, 30, 14}},
             {.name = "whole width",
             .layout = ObjectLayout::WholeWidth,
             .expected = {0, 10, 40, 16}},
             {.name = "whole height",
             .layout = ObjectLayout::WholeHeight,
             .expected = {20, 0, 24, 30}},
         }) {
        EXPECT_EQ(sketchkit::LaidOut(c.layout, reference, object, data), c.expected) << c.name;
    }
}

class ObjectCommands : public StartedStore {
protected:
    ObjectCommands() {
        document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {40, 30});
        SetDrawParameters(DrawEnabledEmbed, 1);
    }
    // Runs before the members are destroyed, so an edit that a test left open ends while its view
    // and document still exist.
    ~ObjectCommands() override { view.ActionFinish(false, false); }

    // The document takes ownership; the returned pointer is only borrowed, for selecting and
    // comparing.
    CDrawObj* add(const Rect& position) {
        return document.Add(std::make_unique<drawtest::TestObject>(position), 0, -1);
    }
    // Lists the objects from the bottom of the stack to the top, the order in which they were
    // added.
    std::vector<const CDrawObj*> stack() const {
        std::vector<const CDrawObj*> objects;
        for (const auto& object : document.GetObjects()) {
            objects.push_back(object.get());
        }
        return objects;
    }

    drawtest::TestDocument document;
    // Declared after the document it is built on, so it is also destroyed first.
    TestEditView view{document};
};

TEST_F(ObjectCommands, AlignmentsNeedTwoObjectsAndAreOneUndoStep) {
    CDrawObj* reference = add({0, 0, 10, 4});
    // A line drawn from its lower right end keeps that direction.
    CDrawObj* line = add({24, 16, 20, 10});
    // False replaces the selection; true, as used below, adds to it. The object selected first
    // serves as the reference.
    view.Select(reference, false);
    EXPECT_FALSE(sketchkit::OnUpdateAlign(view));
    sketchkit::OnAlignLefts(view);
    EXPECT_TRUE(undoNames(view).isEmpty()) << "one object: nothing changes";

    view.Select(line, true);
    EXPECT_TRUE(sketchkit::OnUpdateAlign(view));
    sketchkit::OnAlignLefts(view);
    // The line covers 20 to 24 across. Aligned to 0 it covers 0 to 4, and its ends are then
    // swapped back, so x runs from 4 to 0 as it ran from 24 to 20.
    EXPECT_EQ(line->GetRect(), (Rect{4, 16, 0, 10}));
    EXPECT_EQ(reference->GetRect(), (Rect{0, 0, 10, 4}));
    sketchkit::OnMakeWholeHeight(view);
    EXPECT_EQ(reference->GetRect(), (Rect{0, 0, 10, 30})) << "the reference too";
    EXPECT_EQ(undoNames(view), (QStringList{u"Move"_qs, u"Move"_qs}));
    // Two steps undo both commands, however many objects each one moved.
    view.EditUndo(2);
    EXPECT_EQ(line->GetRect(), (Rect{24, 16, 20, 10}));
    EXPECT_EQ(reference->GetRect(), (Rect{0, 0, 10, 4}));
}

TEST_F(ObjectCommands, RestackingMovesTheFirstSelectedObjectUnlessItIsThereAlready) {
    CDrawObj* bottom = add({0, 0, 2, 2});
    CDrawObj* top = add({0, 0, 2, 2});
    view.Select(top, false);
    sketchkit::OnObjectMoveToFront(view);
    sketchkit::OnObjectMoveForward(view);
    EXPECT_TRUE(undoNames(view).isEmpty()) << "the topmost object stays";

    // This puts the object at the bottom, so the move back that follows has nowhere to go and must
    // add no second step.
    sketchkit::OnObjectMoveToBack(view);
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{top, bottom}));
    sketchkit::OnObjectMoveBack(view);
    EXPECT_EQ(undoNames(view), QStringList{u"Move position"_qs}) << "the bottom one stays";
    view.EditUndo(1);
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{bottom, top}));
}

TEST_F(ObjectCommands, ColourChangesWhileTheirEditRunsAreOneStep) {
    CDrawObj* object = add({0, 0, 4, 4});
    object->SetLineColor(0xFF111111);
    view.Select(object, false);
    sketchkit::OnLineColor(view, 0xFF222222);
    sketchkit::OnLineColor(view, 0xFF333333);
    EXPECT_EQ(object->GetLineColor(), 0xFF333333);
    EXPECT_TRUE(view.ActionRuning()) << "open for more";
    // A width change is a different edit, so it closes the colour edit. Only the colour is listed
    // here because the width edit is itself still open.
    sketchkit::OnLineWidth(view, 5);
    EXPECT_EQ(undoNames(view), QStringList{u"Change line color"_qs});
    view.ActionFinish(false, false);
    // One step takes the width from 5 back to 1. The other takes the colour straight to
    // 0xFF111111, not to the 0xFF222222 in between, since both colour changes share a step.
    view.EditUndo(2);
    EXPECT_EQ(object->GetLineColor(), 0xFF111111);
    EXPECT_EQ(object->GetLineWidth(), 1);

    sketchkit::OnLineColor(view, 0xFF111111);
    EXPECT_FALSE(view.ActionRuning()) << "the colour it has already";
}

// The numbers passed are command ids, not styles: 4014 sets line style 2, 4023 sets start arrow 20
// and 4028 leaves the end without a cap.
TEST_F(ObjectCommands, StyleCommandsTakeTheStyleFromTheirIds) {
    CDrawObj* object = add({0, 0, 4, 4});
    view.Select(object, false);
    sketchkit::OnLineStyle(view, 4014);
    sketchkit::OnLeftArrow(view, 4023);
    sketchkit::OnRightArrow(view, 4028);
    EXPECT_EQ(object->GetLineStyle(), 2);
    EXPECT_EQ(object->GetArrow(CDrawObj::kStartArrow), 20);
    EXPECT_EQ(object->GetArrow(CDrawObj::kEndArrow), CDrawObj::kNoCap);
}

TEST_F(ObjectCommands, ACharacterFormatNeedsASelectedText) {
    view.Select(add({0, 0, 4, 4}), false);
    sketchkit::SetCharFormat(view, {.face = u"Courier"_qs, .heightTwips = 480});
    EXPECT_FALSE(view.ActionRuning());

    auto* text = static_cast<sketchkit::CDrawText*>(
        document.Add(std::make_unique<sketchkit::CDrawText>(Rect{5, 5, 20, 10}), 0, -1));
    // The plain object stays selected too, so one text among other objects is enough for the
    // format to apply.
    view.Select(text, true);
    sketchkit::SetCharFormat(view, {.face = u"Courier"_qs, .heightTwips = 480});
    EXPECT_EQ(text->GetCharFormat().face, u"Courier"_qs);
    view.ActionFinish(false, false);
    EXPECT_EQ(undoNames(view), QStringList{u"Change font name or size"_qs});
}

TEST_F(ObjectCommands, ClearDeletesTheSelectedObjectsAsOneStep) {
    SetDrawParameters(DrawSingleCopy, 0);
    CDrawObj* first = add({0, 0, 4, 4});
    CDrawObj* second = add({5, 5, 8, 8});
    view.Select(first, false);
    view.Select(second, true);
    sketchkit::OnEditClear(view);
    EXPECT_TRUE(document.GetObjects().empty());
    view.EditUndo(1);
    // Pointers are compared, so undo has to bring back the very same objects in their old order,
    // not copies.
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{first, second}));
}

// Nothing is selected here; the object added last is the one turned. Its centre is (2, 1), so 4 by
// 2 becomes 2 by 4 and spans 1 to 3 across and -1 to 3 down.
TEST_F(ObjectCommands, RotatingTurnsTheTopmostObjectAboutItsCentreWithoutAnUndoStep) {
    add({10, 10, 12, 12});
    CDrawObj* topmost = add({0, 0, 4, 2});
    sketchkit::OnViewRotate(view);
    EXPECT_EQ(topmost->GetRect(), (Rect{1, -1, 3, 3}));
    EXPECT_TRUE(undoNames(view).isEmpty());
}

}  // namespace
