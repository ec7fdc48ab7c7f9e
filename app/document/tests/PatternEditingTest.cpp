// A pattern made, drawn, saved, closed and opened again through the editor's
// own windows and commands.
#include "app/document/DocumentLock.h"
#include "app/tests/EditorWindowTest.h"
#include "drawing/tools/PasteTool.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace tarvex {
namespace {

using PatternEditingTest = EditorWindowTest;

TEST_F(PatternEditingTest, ADrawnPatternIsTheSameAfterSavingAndOpeningAgain) {
    CTarvexDoc& made = NewPencilPattern(kDrawnCode);
    const std::vector<QPoint> stroke{{2, 3}, {3, 3}, {4, 3}};
    DrawAcross(stroke);

    const QString path = QDir(vektest::scratchFolder()).filePath(u"DRAWN.VEK"_qs);
    // The new pattern has no file yet, so Save asks for one and gets this path from the presenter.
    vektest::presenter().scriptFile(path);
    m_frame.action(command::Save)->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(made.IsModified());

    // The reference made belongs to a document that ends here and must not be used below.
    CloseAll();
    EXPECT_TRUE(m_documents.documents().empty());

    m_documents.openDocumentFile(path);
    ASSERT_EQ(m_documents.documents().size(), 1u);
    CTarvexDoc& opened = *m_documents.documents().front();
    for (const QPoint cell : stroke) {
        EXPECT_EQ(Code(opened, cell), kDrawnCode);
    }
    // The cell after the last one drawn shows that the stroke came back with its length and not as
    // a longer run.
    EXPECT_EQ(Code(opened, {5, 3}), 0);
    EXPECT_FALSE(opened.IsModified());
}

// A click on a cell of the active view: the press and the release.
void ClickCell(CPicView& view, QPoint cell) {
    // Two pixels in from the cell's corner keeps the point off its edge. This needs a zoom at
    // which a cell is wider than that, and a cell that is scrolled into view.
    const QPointF client = view.DocToClient(cell) + QPoint(2, 2);
    const QPointF global = view.viewport()->mapToGlobal(client);
    // For a press Qt expects the button both as the cause and in the state of held buttons. The
    // release below names it only as the cause, since it is no longer held.
    QMouseEvent press(QEvent::MouseButtonPress, client, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, client, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

// Moves with no button held, because the range and copy tools in these tests work by click, move
// and click, not by dragging.
void HoverCell(CPicView& view, QPoint cell) {
    const QPointF client = view.DocToClient(cell) + QPoint(2, 2);
    QMouseEvent move(QEvent::MouseMove, client, view.viewport()->mapToGlobal(client), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

// The tool box's "Rectangle Select", "Line Copy", "Matrix Copy" and "Batch
// Copy" commands repeat two drawn cells across the pattern.
TEST_F(PatternEditingTest, TheRepeatingCopiesWorkOnTheRangeFromTheToolBox) {
    CTarvexDoc& made = NewPencilPattern(kDrawnCode);
    DrawAcross({{2, 3}, {3, 3}});
    CPicView& view = ActiveView();
    const auto choose = [this](std::uint32_t command) { m_frame.SelectToolById(command); };
    // Selects the two cells 2 and 3 of row 3. The copies below repeat this range, so it has to be
    // chosen first.
    choose(40101);
    ClickCell(view, {2, 3});
    HoverCell(view, {3, 3});
    ClickCell(view, {3, 3});

    choose(40120);  // Line Copy: three repeats to the right
    ClickCell(view, {2, 3});
    HoverCell(view, {8, 3});
    ClickCell(view, {8, 3});
    // From 2 to 8 there are seven columns, room for three whole pairs: 2-3, 4-5 and 6-7. Column 8
    // would hold half a pair and stays empty.
    EXPECT_EQ(Code(made, {7, 3}), kDrawnCode);
    EXPECT_EQ(Code(made, {8, 3}), 0);

    choose(40121);  // Matrix Copy: two repeats down
    ClickCell(view, {2, 3});
    HoverCell(view, {4, 5});
    ClickCell(view, {4, 5});
    // The area from (2,3) to (4,5) is three columns by three rows. One pair fits across, so
    // columns 2 and 3 fill downwards while column 4 gets nothing in row 4.
    EXPECT_EQ(Code(made, {3, 4}), kDrawnCode);
    EXPECT_EQ(Code(made, {4, 4}), 0);

    choose(40122);  // Batch Copy: a step of six rows, then one more
    ClickCell(view, {2, 3});
    HoverCell(view, {2, 9});
    ClickCell(view, {2, 9});
    ClickCell(view, {12, 12});
    // The first two clicks set the step from row 3 to row 9. The click at (12,12) repeats that
    // step from row 9 to row 15; its own position does not count, so row 12 stays empty.
    EXPECT_EQ(Code(made, {3, 9}), kDrawnCode);
    EXPECT_EQ(Code(made, {3, 15}), kDrawnCode);
    EXPECT_EQ(Code(made, {3, 12}), 0);
}

TEST_F(PatternEditingTest, AModifiedPatternAsksBeforeItsWindowCloses) {
    // A new pattern counts as modified from the start, so closing asks although nothing was drawn.
    m_frame.action(command::New)->trigger();
    ASSERT_EQ(m_documents.documents().size(), 1u);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    CloseAll();
    EXPECT_EQ(m_documents.documents().size(), 1u) << "Cancel keeps it open";

    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    CloseAll();
    EXPECT_TRUE(m_documents.documents().empty());
}

TEST_F(PatternEditingTest, AFileThatIsNoPatternLeavesNoWindow) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"NOTHING.VEK"_qs);
    vektest::writeFile(path, "not a pattern");
    m_documents.openDocumentFile(path);
    EXPECT_TRUE(m_documents.documents().empty());
    // The window must go as well as the document, or an empty frame would stay behind for the
    // failed file.
    EXPECT_TRUE(m_frame.mdiArea().subWindowList().isEmpty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(path));
}

// The File menu as the user opens it.
QMenu& OpenFileMenu(MainFrame& frame) {
    QMenu& file = *frame.menuBar()->actions().front()->menu();
    // The signal is what Qt sends before a menu is shown, so whatever the program refreshes at
    // that moment is refreshed without a popup on screen.
    emit file.aboutToShow();
    return file;
}

// Finds an entry by the command number in its data, where index 0 is the newest file. Null means
// that there is no such entry, so callers check before they trigger it.
QAction* RecentEntry(QMenu& file, int index) {
    for (QAction* item : file.actions()) {
        if (item->data().toInt() == command::RecentFile1 + index) {
            return item;
        }
    }
    return nullptr;
}

// A paste still floating when its window closes goes with the window: the
// tool chosen before it is current again in the next pattern.
TEST_F(PatternEditingTest, AFloatingPasteGivesItsToolBackWhenItsWindowCloses) {
    NewPencilPattern(kDrawnCode);
    DrawAcross({{2, 3}, {3, 3}});
    CPicView& view = ActiveView();
    m_frame.SelectToolById(40101);  // Rectangle Select
    ClickCell(view, {2, 3});
    HoverCell(view, {3, 3});
    ClickCell(view, {3, 3});
    // The current shape is held by the class and not by a view, so it outlives the window. That is
    // why a paste left floating could reach into the next pattern.
    const int rangeShape = sketchkit::CSketchkit::CurrentShape();
    view.OnEditCopy();
    view.OnEditPaste();
    ASSERT_EQ(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapePaste);

    OpenFileMenu(m_frame);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    m_frame.action(command::Close)->trigger();
    // The window is deleted later by a posted event. No event loop runs in the test, so the
    // deletion has to be delivered by hand before the documents are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_documents.documents().empty());
    EXPECT_EQ(sketchkit::CSketchkit::CurrentShape(), rangeShape);

    CTarvexDoc& next = NewPattern();
    CPicView& nextView = ActiveView();
    // A known zoom and origin make sure that the clicks below land on cells that are in view.
    nextView.OnZoom(8);
    nextView.ScrollToPosition({0, 0});
    ClickCell(nextView, {1, 1});
    HoverCell(nextView, {2, 2});
    ClickCell(nextView, {2, 2});
    const sketchkit::CDrawObj* range =
        next.GetRangeObject(nextView.GetPageIndex(), nextView.GetAttachIndex());
    ASSERT_NE(range, nullptr);
    // The shape number alone would not show that the tool works, so a range is drawn with real
    // clicks as well.
    EXPECT_TRUE(range->IsShown()) << "the clicks draw a range again";
}

TEST_F(PatternEditingTest, CloseAsksForAModifiedPatternAndSaveAsTakesANewName) {
    NewPattern();
    OpenFileMenu(m_frame);
    ASSERT_TRUE(m_frame.action(command::Close)->isEnabled());
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    m_frame.action(command::Close)->trigger();
    // Delivering pending deletions first makes the check mean something: a window already marked
    // for deletion would otherwise still be counted as open.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_documents.documents().size(), 1u) << "Cancel keeps it open";

    const QString first = QDir(vektest::scratchFolder()).filePath(u"FIRST.VEK"_qs);
    const QString second = QDir(vektest::scratchFolder()).filePath(u"SECOND.VEK"_qs);
    vektest::presenter().scriptFile(first);
    m_frame.action(command::SaveAs)->trigger();
    vektest::presenter().scriptFile(second);
    m_frame.action(command::SaveAs)->trigger();
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(m_frame.mdiArea().activeSubWindow()->windowTitle(), second);
    // The newest file comes first, and the earlier name stays in the list because its file still
    // exists.
    EXPECT_EQ(m_documents.recentFiles(), (QStringList{second, first}));

    m_frame.action(command::Close)->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_documents.documents().empty()) << "saved: closes without asking";
    // Opened again so that the actions show the state without a document.
    OpenFileMenu(m_frame);
    EXPECT_FALSE(m_frame.action(command::Close)->isEnabled());
    EXPECT_FALSE(m_frame.action(command::SaveAs)->isEnabled());
}

TEST_F(PatternEditingTest, ARecentFileOpensFromTheMenuAndAMissingOneLeavesTheList) {
    const QString kept = QDir(vektest::scratchFolder()).filePath(u"KEPT.VEK"_qs);
    const QString gone = QDir(vektest::scratchFolder()).filePath(u"GONE.VEK"_qs);
    // The order matters: gone is saved last and therefore stands at index 0 of the recent files.
    for (const QString& path : {kept, gone}) {
        NewPattern();
        vektest::presenter().scriptFile(path);
        m_frame.action(command::Save)->trigger();
        CloseAll();
    }
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_EQ(m_documents.recentFiles(), (QStringList{gone, kept}));

    QAction* entry = RecentEntry(OpenFileMenu(m_frame), 0);
    ASSERT_NE(entry, nullptr);
    vektest::presenter().clear();
    entry->trigger();
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(
        vektest::presenter().boxes().front().text,
        u"The pattern %1 no longer exists. It has been taken off the list of recent files."_qs.arg(
            gone));
    EXPECT_EQ(m_documents.recentFiles(), QStringList{kept});
    EXPECT_TRUE(m_documents.documents().empty());

    // The menu is opened anew because the list has changed: with the missing file off it, index 0
    // is now the kept one.
    RecentEntry(OpenFileMenu(m_frame), 0)->trigger();
    ASSERT_EQ(m_documents.documents().size(), 1u);
    EXPECT_EQ(m_documents.documents().front()->GetPathName(), kept);
}

TEST_F(PatternEditingTest, APatternOpenInAnotherEditorOpensReadOnly) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"SHARED.VEK"_qs);
    NewPattern();
    vektest::presenter().scriptFile(path);
    m_frame.action(command::Save)->trigger();
    // Closing gives up the editor's own lock, without which the next line could not take it.
    CloseAll();
    // Plays the other editor from within this process. The attempt owns the lock, so the variable
    // has to live until the file has been opened.
    LockAttempt otherEditor = DocumentLock::Acquire(path);
    ASSERT_TRUE(otherEditor.lock);

    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    m_documents.openDocumentFile(path);
    ASSERT_EQ(m_documents.documents().size(), 1u);
    EXPECT_TRUE(m_documents.documents().front()->IsReadOnly());
    EXPECT_EQ(m_frame.mdiArea().activeSubWindow()->windowTitle(), path + u" (read-only)"_qs);
}

}  // namespace
}  // namespace tarvex
