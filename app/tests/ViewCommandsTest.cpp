// The pattern view's commands and keys in the editor's main window.
#include "app/frame/Commands.h"
#include "app/frame/ViewCommands.h"
#include "app/tests/EditorWindowTest.h"
#include "app/tests/FlatMachinePattern.h"
#include "drawing/dialogs/ModifySizeDlg.h"
#include "drawing/view/RangeCommands.h"
#include "settings/groups/MainSettings.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

namespace tarvex {
namespace {

using ViewCommandsTest = EditorWindowTest;

TEST_F(ViewCommandsTest, UndoAndRedoKeysBringTheStrokeBack) {
    EXPECT_EQ(m_frame.action(command::Undo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z),
                                   QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    EXPECT_EQ(m_frame.action(command::Redo)->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Auto-save has to be on for the check after the undo, which expects the document to be marked
    // as modified.
    SetMainParameters(MainAutoSave, 5);
    CTarvexDoc& document = NewPencilPattern(1);
    DrawAcross({{1, 1}, {2, 1}, {3, 1}});
    ASSERT_EQ(Code(document, {2, 1}), 1);
    // Cleared so that the modified flag seen after the undo can only come from the undo itself and
    // not from the stroke.
    document.SetModifiedFlag(false);
    // The commands are enabled once the released button has been handled.
    QApplication::processEvents();

    m_frame.action(command::Undo)->trigger();
    EXPECT_EQ(Code(document, {2, 1}), 0);
    EXPECT_TRUE(document.IsModified()) << "auto-save saves the state reached";
    m_frame.action(command::Redo)->trigger();
    EXPECT_EQ(Code(document, {2, 1}), 1) << "the stroke is back";

    // Undoing a paste leaves drawing as it was; undoing an expansion allows it.
    document.SetEnabledDraw(false);
    // Drawing was switched off before the paste, and undoing the paste must not switch it on
    // again. The events are processed before each undo because triggering an action that is still
    // disabled does nothing.
    ActiveView().DoPaste(QImage(1, 1, QImage::Format_Indexed8), {0, 0});
    QApplication::processEvents();
    m_frame.action(command::Undo)->trigger();
    EXPECT_FALSE(document.GetEnabledDraw());
    ActiveView().DoExpandKnit({});
    QApplication::processEvents();
    // Drawing is still off at this point, so the undo of the expansion is what allows it again.
    m_frame.action(command::Undo)->trigger();
    EXPECT_TRUE(document.GetEnabledDraw());
}

TEST_F(ViewCommandsTest, FunctionKeysGoToTheMachineAndSwitchesFlipTheirSettings) {
    NewPattern();
    QAction* craftBill = m_frame.action(40004);
    ASSERT_NE(craftBill, nullptr);
    EXPECT_EQ(craftBill->shortcut(), QKeySequence(Qt::Key_F4));
    QString opened;
    // Has to be set up before the trigger, which does not return until the dialog is closed; the
    // handler notes the title and closes it.
    vektest::whenModal<QDialog>([&opened](QDialog& dialog) {
        opened = dialog.windowTitle();
        dialog.reject();
    });
    craftBill->trigger();
    EXPECT_EQ(opened, u"Craft Bill"_qs);

    // The test works from whatever value is set: a grid of 1 becomes 0 and the action unchecked, a
    // grid of 0 becomes 1 and the action checked.
    const int grid = GetHintParameters(HintGrid);
    QAction* showGrid = m_frame.action(ViewCommands::kShowGrid);
    EXPECT_EQ(showGrid->shortcut(), QKeySequence(Qt::Key_F9));
    showGrid->trigger();
    EXPECT_EQ(GetHintParameters(HintGrid), grid != 0 ? 0 : 1);
    EXPECT_EQ(showGrid->isChecked(), grid == 0);

    QAction* showFuncView = m_frame.action(ViewCommands::kShowFuncView);
    EXPECT_TRUE(showFuncView->isEnabled()) << "the flat machine has function lines";
    const int function = GetMainParameters(MainFunction);
    showFuncView->trigger();
    EXPECT_EQ(GetMainParameters(MainFunction), function != 0 ? 0 : 1);
}

TEST_F(ViewCommandsTest, CopyToClipboardPutsTheRangesCellsThere) {
    NewPencilPattern(1);
    DrawAcross({{1, 1}, {2, 1}, {3, 1}});
    // The right and lower edges lie outside the range: {1, 1, 4, 2} covers 4 - 1 = 3 columns and 2
    // - 1 = 1 row, the drawn stroke and the size expected below.
    sketchkit::SelectRange(ActiveView(), {1, 1, 4, 2});
    // Emptied first, so that an image left from earlier cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    m_frame.action(ViewCommands::kCopyToClipboard)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(3, 1));
    QGuiApplication::clipboard()->clear();
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// The Edit menu's command, which the pattern view's context menu forwards to,
// asks for the page's new size; a cancel keeps the size.
TEST_F(ViewCommandsTest, ModifyCanvasSizeAsksForTheActivePagesNewSize) {
    CTarvexDoc& document = NewPattern();
    const QSize before = document.GetSize(ActiveView().GetPageIndex());
    QAction* modify = m_frame.action(command::ModifyCanvasSize);
    ASSERT_TRUE(modify->isEnabled());
    // Without this flag the test would also pass if no dialog appeared, since the size would be
    // unchanged then too.
    bool asked = false;
    vektest::whenModal<sketchkit::CModifySizeDlg>([&asked](sketchkit::CModifySizeDlg& dialog) {
        asked = true;
        dialog.reject();
    });
    modify->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(document.GetSize(ActiveView().GetPageIndex()), before);
}

// Which of Close, Save, Save As, Import and Export the File menu offers.
std::vector<bool> FileCommandsEnabled(MainFrame& frame) {
    // The commands' states are refreshed when the File menu, the first of the menu bar, is about
    // to show. The signal is sent by hand because the test does not open the menu.
    emit frame.menuBar()->actions().value(0)->menu()->aboutToShow();
    std::vector<bool> enabled;
    // The conversions give the list a single element type. The order here is the order of the
    // states that the callers compare with.
    for (const std::uint32_t id :
         {std::uint32_t{command::Close}, std::uint32_t{command::Save},
          std::uint32_t{command::SaveAs}, ViewCommands::kImport, ViewCommands::kExport}) {
        enabled.push_back(frame.action(id)->isEnabled());
    }
    return enabled;
}

TEST_F(ViewCommandsTest, TheFileMenuOffersWhatThePatternAllows) {
    using States = std::vector<bool>;
    EXPECT_EQ(FileCommandsEnabled(m_frame), States(5, false)) << "no pattern is open";

    CTarvexDoc& document = NewPencilPattern(kDrawnCode);
    EXPECT_EQ(FileCommandsEnabled(m_frame), States(5, true)) << "a new pattern is unsaved";
    vektest::presenter().scriptFile(QDir(vektest::scratchFolder()).filePath(u"STATES.VEK"_qs));
    m_frame.action(command::Save)->trigger();
    ASSERT_FALSE(document.IsModified());
    // Save alone is off: the pattern has a file and no changes, while the other four do not depend
    // on changes.
    EXPECT_EQ(FileCommandsEnabled(m_frame), (States{true, false, true, true, true}))
        << "nothing to save";
    DrawAcross({{1, 1}, {2, 1}});
    QApplication::processEvents();
    // Read from the action directly, without FileCommandsEnabled(), because the tool bar's button
    // has to follow the stroke without the menu being opened.
    EXPECT_TRUE(m_frame.action(command::Save)->isEnabled()) << "after the drawn stroke";

    // With the flag cleared CloseAll() has nothing to ask, so no answer needs to be scripted.
    document.SetModifiedFlag(false);
    CloseAll();
    QApplication::processEvents();
    EXPECT_FALSE(m_frame.action(command::Save)->isEnabled()) << "the tool bar's button too";
    EXPECT_EQ(FileCommandsEnabled(m_frame), States(5, false));
}

TEST_F(ViewCommandsTest, TheFileMenuExportsTheActivePageAndImportsWhatTheMachineReads) {
    CTarvexDoc& document = NewPattern();
    const QList<QAction*> file = m_frame.menuBar()->actions().value(0)->menu()->actions();
    EXPECT_TRUE(file.contains(m_frame.action(ViewCommands::kImport)));
    EXPECT_TRUE(file.contains(m_frame.action(ViewCommands::kExport)));

    // The machine's formats are offered; no file is chosen here.
    vektest::presenter().clear();
    m_frame.action(ViewCommands::kImport)->trigger();
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    EXPECT_TRUE(vektest::presenter().fileRequests().front().filter.contains(u"*.DAT"_qs));

    const QString path = QDir(vektest::scratchFolder()).filePath(u"page.bmp"_qs);
    vektest::presenter().scriptFile(path);
    m_frame.action(ViewCommands::kExport)->trigger();
    // The page's own rectangle gives the expected size; it is normalized first, as its edges may
    // be stored in reverse order.
    const stitchbed::CanvasInfoTag* canvas = document.GetCanvasInfo(ActiveView().GetPageIndex());
    ASSERT_NE(canvas, nullptr);
    const QImage written(path);
    EXPECT_EQ(written.size(), canvas->rcData.normalized().toQRect().size());
    // One byte per cell, an index into the colour table, so the cells are stored as codes and not
    // as mixed colours.
    EXPECT_EQ(written.format(), QImage::Format_Indexed8);
    // Covers both commands: neither the import without a chosen file nor the export may show a
    // message.
    EXPECT_TRUE(BoxTexts().isEmpty());
}

}  // namespace
}  // namespace tarvex
