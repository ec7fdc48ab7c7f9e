/*
 * Checks how edits travel between the undo and redo queues, when they are finished or deleted, and
 * what the registrant is told. Test edits write each call, and their own deletion, into a log, so
 * a test compares the exact order of events. Most of the tests use a manager of their own with a
 * plain int as target; those about pending edits and documents use the application's shared
 * manager, which outlives them. The depth comes from the settings and is read on registration, so
 * a test changes the setting first and registers afterwards.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/undo/Action.h"
#include "drawing/undo/UndoManager.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sketchkit::CAction;
using sketchkit::CUndoManager;
using sketchkit::UndoNotifyInfo;

// An edit that writes what is done to it into a shared log.
class LoggedAction : public CAction {
public:
    // The log is kept by reference and written to even on deletion, so it has to outlive the edit.
    // The default type 1 is an ordinary, unpaired edit.
    LoggedAction(const void* target, std::string label, std::vector<std::string>& log, int type = 1)
        : CAction(target, type, true), m_label(std::move(label)), m_log(log) {}
    // Lets a test tell an edit that was dropped from one that only moved to the other queue.
    ~LoggedAction() override { m_log.push_back("delete " + m_label); }

    void Undo() override {
        CAction::Undo();
        m_log.push_back("undo " + m_label);
    }
    void Redo() override {
        CAction::Redo();
        m_log.push_back("redo " + m_label);
    }
    void Finish() override {
        CAction::Finish();
        m_log.push_back("finish " + m_label);
    }

private:
    std::string m_label;
    std::vector<std::string>& m_log;
};

class UndoQueues : public StartedStore {
protected:
    UndoQueues() {
        // Must come before Register, which takes the depth from the settings at that moment.
        SetMainParameters(MainUndoNumber, 25);
        undo.Register(&target, [this](const UndoNotifyInfo& info) { told.push_back(info); });
    }

    // Adds edits "a", "b", ... of the given types.
    void add(std::initializer_list<int> types) {
        for (const int type : types) {
            // The letters go on over several calls: after 25 edits "a" to "y" the next one is "z".
            const std::string label(1, static_cast<char>('a' + added++));
            auto action = std::make_unique<LoggedAction>(&target, label, log, type);
            action->Finish();
            // Forgets the finish and whatever earlier edits caused, so that afterwards the log
            // shows only what queueing the last edit did.
            log.clear();
            undo.AddAction(&target, std::move(action));
        }
    }
    // Only for a registered target; for others the manager gives null.
    sketchkit::CActionManager& queues() { return *undo.GetActionManager(&target); }

    // Only its address counts, as the key of the queues.
    int target = 0;
    // Outlives the queues, whose edits log their deletion.
    std::vector<std::string> log;
    std::vector<UndoNotifyInfo> told;
    CUndoManager undo;
    int added = 0;
};

TEST_F(UndoQueues, TheEditPastTheDepthDropsTheOldestForGood) {
    // Exactly as many edits as the depth allows, so nothing is dropped yet.
    add({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_TRUE(told.back().changed);
    undo.Undo(&target, 25);
    EXPECT_FALSE(told.back().changed) << "back at the clean length";
    undo.Redo(&target, 25);
    log.clear();

    add({1});
    EXPECT_EQ(log, std::vector<std::string>{"delete a"});
    EXPECT_EQ(queues().GetActionCount(0), 25);
    // The queue is empty again, as it was when clean, but the effect of the dropped "a" can no
    // longer be taken back, so the target still counts as changed.
    undo.Undo(&target, 25);
    EXPECT_TRUE(told.back().changed) << "the clean state is gone with the dropped edit";
}

TEST_F(UndoQueues, UndoAndRedoMoveEditsBetweenTheQueuesAndNotify) {
    add({1, 1});
    // Asks for more than the two edits there are: both are undone, and the notice still carries
    // the 3 that was asked for.
    undo.Undo(&target, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"undo b", "undo a"}));
    EXPECT_EQ(told.back().message, UndoNotifyInfo::Message::Undo);
    EXPECT_EQ(told.back().count, 3);
    EXPECT_FALSE(undo.CanUndo(&target, 1));
    EXPECT_TRUE(undo.CanRedo(&target, 2));

    log.clear();
    undo.Redo(&target, 1);
    EXPECT_EQ(log, std::vector<std::string>{"redo a"});
    log.clear();
    // Only "a" was redone, so "b" still waits in the redo queue and is deleted by the new edit
    // "c".
    add({1});
    EXPECT_EQ(log, std::vector<std::string>{"delete b"}) << "a new edit drops what could be redone";
    EXPECT_FALSE(undo.CanRedo(&target, 1));
}

TEST_F(UndoQueues, APairedEditGoesBackAndForthWithTheOneBeforeIt) {
    add({1, 1, sketchkit::kPairedActionType});
    undo.Undo(&target, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"undo c", "undo b"}));
    log.clear();
    // The next edit to redo is "b", which is not paired itself; "c" follows because it belongs
    // with the edit before it.
    undo.Redo(&target, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"redo b", "redo c"}));
    log.clear();
    // With a count of 2 the pair fills the request, and "a" stays; a pair is not counted as one
    // step here.
    undo.Undo(&target, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"undo c", "undo b"}))
        << "a count asks for exactly that";
}

TEST_F(UndoQueues, AnOpenEditIsFinishedBeforeTheNextOrItsUndo) {
    // Added directly, because add() would finish the edit first.
    undo.AddAction(&target, std::make_unique<LoggedAction>(&target, "open", log));
    undo.Undo(&target, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"finish open", "undo open"}));
}

TEST_F(UndoQueues, ALowerDepthTrimsBothQueuesFromTheirOldestEnds) {
    add({1, 1, 1, 1, 1, 1});
    undo.Undo(&target, 3);
    log.clear();
    // Undone: f, e, d (d newest in the redo queue); kept: a, b, c.
    SetMainParameters(MainUndoNumber, 2);
    // A second registration keeps the queues and their edits; it replaces the callback, here with
    // none, and applies the new depth.
    undo.Register(&target, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete f"}));
    EXPECT_EQ(queues().GetActionCount(0), 2);
    EXPECT_EQ(queues().GetActionCount(1), 2);
}

TEST_F(UndoQueues, ADepthOfZeroKeepsEveryEdit) {
    SetMainParameters(MainUndoNumber, 0);
    undo.Register(&target, nullptr);
    add({1, 1, 1});
    EXPECT_EQ(queues().GetActionCount(0), 3);
}

TEST_F(UndoQueues, EditsAreNamedByTheirTypeNewestFirst) {
    // One type with a name of its own, 0 with an empty name, and one without an entry, which is
    // shown as its number.
    add({61473, 0, 4242});
    QStringList names;
    queues().GetActionNames(0, names);
    EXPECT_EQ(names, (QStringList{u"ACT:4242"_qs, QString(), u"Delete the selections"_qs}));
    EXPECT_EQ(queues().GetActionName(0, 2), u"Delete the selections"_qs);
    // With three edits the indexes run from 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(queues().GetActionName(0, 3), QString());
}

TEST_F(UndoQueues, AnUnregisteredTargetIsLeftAlone) {
    int other = 0;
    // Even a count of 0 is refused when there is no queue.
    EXPECT_FALSE(undo.CanUndo(&other, 0));
    // The manager takes ownership in any case, so an edit it has no queue for is deleted at once.
    undo.AddAction(&other, std::make_unique<LoggedAction>(&other, "x", log));
    EXPECT_EQ(log, std::vector<std::string>{"delete x"});
    undo.Unregister(&target);
    EXPECT_EQ(undo.GetActionManager(&target), nullptr);
}

TEST_F(UndoQueues, PendingEditsGoToTheQueueOnceFinishedOrAreCancelled) {
    sketchkit::CUndoManager& shared = sketchkit::CSketchkitApp::instance().GetUndoManager();
    // A pending edit goes to the application's manager and not to the fixture's, so the target
    // needs a registration there too.
    shared.Register(&target, nullptr);
    sketchkit::PendingAction pending;
    pending.Start(std::make_unique<LoggedAction>(&target, "a", log));
    EXPECT_FALSE(shared.CanUndo(&target, 1));
    pending.Start(std::make_unique<LoggedAction>(&target, "b", log));
    EXPECT_TRUE(shared.CanUndo(&target, 1)) << "the next edit finishes the pending one";
    // Undoes and deletes the edit without finishing it, and it never reaches the queue.
    pending.Cancel();
    EXPECT_FALSE(pending);
    EXPECT_EQ(log, (std::vector<std::string>{"finish a", "undo b", "delete b"}));
    // The shared manager lives on after this test. Left registered, it would keep the address of a
    // dead target and an edit that logs its deletion into a destroyed log.
    shared.Unregister(&target);
}

TEST_F(UndoQueues, EveryChangeOfADocumentsQueueMarksItModified) {
    drawtest::TestDocument document;
    sketchkit::CUndoManager& shared = sketchkit::CSketchkitApp::instance().GetUndoManager();
    // Works without a Register call in the test, so the document must already be registered with
    // the shared manager.
    shared.AddAction(&document, std::make_unique<LoggedAction>(&document, "a", log));
    EXPECT_TRUE(document.IsModified());
    document.SetModifiedFlag(false);
    shared.Undo(&document, 1);
    EXPECT_TRUE(document.IsModified()) << "even back at the state it was opened in";
}

// A document that reads any path it is given.
class OpenedDocument : public drawtest::TestDocument {
protected:
    // Opens nothing: the ending alone decides, which gives the tests a path that fails at will.
    bool ReadDocument(const QString& path) override { return !path.endsWith(u".missing"); }
};

TEST_F(UndoQueues, OpeningADocumentTakesTheNewDepthAndLeavesItUnmodified) {
    OpenedDocument document;
    sketchkit::CUndoManager& shared = sketchkit::CSketchkitApp::instance().GetUndoManager();
    for (int edit = 0; edit < 4; ++edit) {
        shared.AddAction(&document, std::make_unique<LoggedAction>(&document, "e", log));
    }
    // Lowered only after the four edits are queued, so the trimming to 2 has to come from opening
    // the document.
    SetMainParameters(MainUndoNumber, 2);
    const QString folder = vektest::scratchFolder();
    ASSERT_TRUE(document.OnOpenDocument(folder + u"/pattern.vek"_qs));
    EXPECT_EQ(shared.GetActionManager(&document)->GetActionCount(0), 2);
    EXPECT_FALSE(document.IsModified());
    // The file name "x" need not exist; it only serves to get the folder in the absolute form that
    // QFileInfo gives.
    EXPECT_EQ(document.GetDocumentFolder(), QFileInfo(folder + u"/x"_qs).absolutePath());
    EXPECT_EQ(QDir::currentPath(), document.GetDocumentFolder());

    // Set beforehand, so that a failed open which cleared the flag would be noticed.
    document.SetModifiedFlag(true);
    EXPECT_FALSE(document.OnOpenDocument(folder + u"/pattern.missing"_qs));
    EXPECT_TRUE(document.IsModified()) << "a failed open changes nothing";
    document.OnCloseDocument();
    EXPECT_EQ(shared.GetActionManager(&document), nullptr);
}

}  // namespace
