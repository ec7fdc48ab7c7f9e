/*
 * Checks the edits of the document's object list: adding, deleting, restacking, pasting,
 * recolouring, moving and resizing. Objects are compared by address, so a test sees whether the
 * very same object comes back and at which place in the stack. Some tests go through the pending
 * edit and the application's undo manager; others call Undo and Redo on an edit they hold
 * themselves. Edits that change existing objects have to be created before the change, because
 * they keep the old values from then.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/undo/ObjectActions.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using drawtest::TestObject;
using platform::Rect;
using sketchkit::CDrawObj;

// The helper undo() gives the application's manager and not one of the fixture's own, since that
// is where a started edit ends up.
class ObjectActions : public StartedStore {
protected:
    // Drawn objects stay objects, so that the edits select them.
    ObjectActions() {
        document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {40, 40});
        SetDrawParameters(DrawEnabledEmbed, 1);
    }

    // Puts an object on top of the stack without an edit, so there is no undo step for it. The
    // document owns it and the pointer returned is only for comparing and changing it; `destroyed`
    // lets a test learn of its deletion.
    CDrawObj* add(const Rect& position, bool* destroyed = nullptr) {
        return document.Add(
            std::make_unique<TestObject>(position, drawtest::ObjectKind::Ordinary, destroyed), 0,
            -1);
    }
    // Lowest object first, in the order of the document's list.
    std::vector<const CDrawObj*> stack() const {
        std::vector<const CDrawObj*> objects;
        for (const auto& object : document.GetObjects()) {
            objects.push_back(object.get());
        }
        return objects;
    }
    sketchkit::CUndoManager& undo() {
        return sketchkit::CSketchkitApp::instance().GetUndoManager();
    }
    // Only starts the edit. The tests that undo straight afterwards rely on such an edit being
    // complete once started; an edit that stays open needs pending.Finish() first.
    void run(std::unique_ptr<sketchkit::CAction> action) { pending.Start(std::move(action)); }

    drawtest::TestDocument document;
    drawtest::TestEditView view{document};
    sketchkit::PendingAction pending;
};

TEST_F(ObjectActions, AnAddedObjectLeavesWithItsUndoAndGoesWithTheEdit) {
    bool destroyed = false;
    auto object =
        std::make_unique<TestObject>(Rect{1, 1, 5, 5}, drawtest::ObjectKind::Ordinary, &destroyed);
    // Has to be read before the move below, which leaves `object` null.
    CDrawObj* added = object.get();
    run(std::make_unique<sketchkit::CAddAction>(view, 61499, std::move(object)));
    EXPECT_EQ(stack(), std::vector<const CDrawObj*>{added});
    EXPECT_EQ(view.GetSelection(), sketchkit::ObjectRefs{added});
    pending.Finish();

    undo().Undo(&document, 1);
    EXPECT_TRUE(stack().empty());
    // Undo hands the object from the document back to the edit, which must keep it alive for the
    // redo.
    EXPECT_FALSE(destroyed);
    undo().Redo(&document, 1);
    EXPECT_EQ(stack(), std::vector<const CDrawObj*>{added});
    undo().Undo(&document, 1);
    // Clears the redo queue as well, and the undone edit there holds the only ownership of the
    // object.
    undo().RemoveAllActions(&document);
    EXPECT_TRUE(destroyed) << "the undone edit owned the object";
}

TEST_F(ObjectActions, DeletedObjectsComeBackAtTheirPlaces) {
    std::vector<CDrawObj*> objects;
    for (int index = 0; index < 5; ++index) {
        objects.push_back(add({index, 0, index + 1, 1}));
    }
    const std::vector<const CDrawObj*> before = stack();
    // Given in the opposite order: the places count, not the selection's order.
    run(std::make_unique<sketchkit::CDeleteAction>(
        view, 61473, sketchkit::ObjectRefs{objects[4], objects[1]}, false));
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{objects[0], objects[2], objects[3]}));
    // Stops the test here if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(view.told.empty());
    EXPECT_EQ(view.told.back().hint, sketchkit::UpdateHint::Removed);

    // Places 1 and 4 must be filled in rising order: a list of three has no place 4 until the
    // object for place 1 is back.
    undo().Undo(&document, 1);
    EXPECT_EQ(stack(), before);
    undo().Redo(&document, 1);
    EXPECT_EQ(stack().size(), 3u);
}

TEST_F(ObjectActions, RestackingMovesOnePlaceOrToAnEndAndBack) {
    CDrawObj* bottom = add({0, 0, 1, 1});
    CDrawObj* middle = add({0, 0, 1, 1});
    CDrawObj* top = add({0, 0, 1, 1});

    // There is no place above the top one, so the edit must leave the list as it is.
    run(std::make_unique<sketchkit::CMoveOneStepAction>(view, *top, true));
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{bottom, middle, top})) << "the top stays";
    run(std::make_unique<sketchkit::CMoveOneStepAction>(view, *bottom, true));
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{middle, bottom, top}));
    undo().Undo(&document, 1);
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{bottom, middle, top}));

    // `false` sends the object to the bottom and `true`, below, to the top, however many places
    // lie between.
    run(std::make_unique<sketchkit::CMoveStepsAction>(view, *middle, false));
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{middle, bottom, top}));
    run(std::make_unique<sketchkit::CMoveStepsAction>(view, *middle, true));
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{bottom, top, middle}));
    // Goes back through both moves, the newest first: from the top to the bottom, then to the
    // middle place where it began.
    undo().Undo(&document, 2);
    EXPECT_EQ(stack(), (std::vector<const CDrawObj*>{bottom, middle, top}));
}

TEST_F(ObjectActions, PastesInARowLandFurtherOffUntilOneIsUndone) {
    auto data = std::make_shared<QMimeData>();
    data->setData(sketchkit::CSketchkitApp::instance().GetNativeFormat(), "objects");
    // The objects come from the view's list, which is filled anew for each paste; the data only
    // has to carry the native format.
    const auto paste = [&] {
        view.clipboardObjects.push_back(std::make_unique<TestObject>(Rect{0, 50, 2, 52}));
        run(std::make_unique<sketchkit::CPasteAction>(view, 61474, data));
        return document.GetObjects().back()->GetRect();
    };
    // Each paste in a row moves the object by a further 10 to the right and 10 down in y: from {0,
    // 50} to {10, 40}, then {20, 30}.
    EXPECT_EQ(paste(), (Rect{10, 40, 12, 42}));
    EXPECT_EQ(paste(), (Rect{20, 30, 22, 32}));
    // Takes the count from 2 back to 1, so the next paste lands on the second place again instead
    // of a third.
    undo().Undo(&document, 1);
    EXPECT_EQ(view.pasteCount, 1);
    EXPECT_EQ(paste(), (Rect{20, 30, 22, 32}));
    EXPECT_EQ(view.GetSelection().size(), 1u);

    auto text = std::make_shared<QMimeData>();
    text->setText(u"not ours"_qs);
    // Without the native format the edit takes the other way, which the view counts in
    // embeddedPastes.
    run(std::make_unique<sketchkit::CPasteAction>(view, 61474, text));
    EXPECT_EQ(view.embeddedPastes, 1);
}

TEST_F(ObjectActions, StyleEditsSwapTheKeptValuesBothWays) {
    CDrawObj* first = add({0, 0, 4, 4});
    CDrawObj* second = add({4, 4, 8, 8});
    first->SetLineColor(0xFF111111);
    second->SetLineColor(0xFF222222);
    second->SetFillColor(0xFF333333);
    const sketchkit::ObjectRefs both{first, second};
    // Created before the colours change, as it keeps the line colours the objects have now.
    run(std::make_unique<sketchkit::CColorAction>(view, sketchkit::CColorAction::kLineColor, both));
    first->SetLineColor(0xFFAAAAAA);
    second->SetLineColor(0xFFAAAAAA);
    second->SetFillColor(0xFFBBBBBB);
    EXPECT_FALSE(pending.get()->IsFinished()) << "open for more colour changes";
    pending.Finish();

    undo().Undo(&document, 1);
    EXPECT_EQ(first->GetLineColor(), 0xFF111111);
    EXPECT_EQ(second->GetLineColor(), 0xFF222222);
    // The fill colour was changed while the edit was open, yet it is not among the values this
    // edit swaps.
    EXPECT_EQ(second->GetFillColor(), 0xFFBBBBBB) << "only the line colour was the edit's";
    undo().Redo(&document, 1);
    EXPECT_EQ(second->GetLineColor(), 0xFFAAAAAA);

    // Never started, so no queue owns it and the test calls its Undo and Redo directly.
    const auto move = std::make_unique<sketchkit::CMoveAction>(view, both);
    first->MoveTo({10, 10, 14, 14}, &view);
    move->Undo();
    EXPECT_EQ(first->GetRect(), (Rect{0, 0, 4, 4}));
    move->Redo();
    EXPECT_EQ(first->GetRect(), (Rect{10, 10, 14, 14}));
}

TEST_F(ObjectActions, AHandleDragIsUndoneToThePointItStartedFrom) {
    CDrawObj* object = add({0, 0, 4, 4});
    // The point is where the drag of the handle begins. Handle 5 is the bottom right corner:
    // taking it to (9, 7) gives {0, 0, 9, 7}, and back to (4, 4) gives the old rectangle.
    auto size = std::make_unique<sketchkit::CSizeAction>(view, *object, 5, QPoint(4, 4));
    object->MoveHandleTo(5, {9, 7}, false, &view);
    size->Undo();
    EXPECT_EQ(object->GetRect(), (Rect{0, 0, 4, 4}));
    size->Redo();
    EXPECT_EQ(object->GetRect(), (Rect{0, 0, 9, 7}));
    EXPECT_EQ(view.focused, 2);
}

}  // namespace
