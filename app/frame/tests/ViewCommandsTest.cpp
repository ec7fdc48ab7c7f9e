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
#include <QScrollBar>
#include <QTest>

namespace tarvex {
namespace {

using ViewCommandsTest = EditorWindowTest;

TEST_F(ViewCommandsTest, UndoAndRedoKeysBringTheStrokeBack) {
    EXPECT_EQ(m_frame.action(command::Undo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z),
                                   QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    EXPECT_EQ(m_frame.action(command::Redo)->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y)});
    SetMainParameters(MainAutoSave, 5);
    CTarvexDoc& document = NewPencilPattern(1);
    DrawAcross({{1, 1}, {2, 1}, {3, 1}});
    ASSERT_EQ(Code(document, {2, 1}), 1);
    // Clears the flag after the stroke, so that the modified state found after the undo comes from
    // the undo itself.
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
    ActiveView().DoPaste(QImage(1, 1, QImage::Format_Indexed8), {0, 0});
    QApplication::processEvents();
    m_frame.action(command::Undo)->trigger();
    EXPECT_FALSE(document.GetEnabledDraw());
    // Drawing is still disabled at this point, as just checked, so the enabled state expected at
    // the end has to come from these steps.
    ActiveView().DoExpandKnit({});
    QApplication::processEvents();
    m_frame.action(command::Undo)->trigger();
    EXPECT_TRUE(document.GetEnabledDraw());
}

TEST_F(ViewCommandsTest, FunctionKeysGoToTheMachineAndSwitchesFlipTheirSettings) {
    NewPattern();
    QAction* craftBill = m_frame.action(40004);
    ASSERT_NE(craftBill, nullptr);
    EXPECT_EQ(craftBill->shortcut(), QKeySequence(Qt::Key_F4));
    QString opened;
    // Registered before the trigger, because the dialog runs modally inside it. The handler keeps
    // the title and rejects the dialog, which lets trigger() return.
    vektest::whenModal<QDialog>([&opened](QDialog& dialog) {
        opened = dialog.windowTitle();
        dialog.reject();
    });
    craftBill->trigger();
    EXPECT_EQ(opened, u"Craft Bill"_qs);

    // The value is read first so that the test holds for either starting state: 0 must become 1,
    // and anything else must become 0.
    const int grid = GetHintParameters(HintGrid);
    QAction* showGrid = m_frame.action(ViewCommands::kShowGrid);
    EXPECT_EQ(showGrid->shortcut(), QKeySequence(Qt::Key_F9));
    showGrid->trigger();
    EXPECT_EQ(GetHintParameters(HintGrid), grid != 0 ? 0 : 1);
    // The check mark shows the new value, so it is set exactly when the grid was off before.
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
    // The right and bottom edges are exclusive: 4 - 1 = 3 columns and 2 - 1 = 1 row, the size
    // expected of the image.
    sketchkit::SelectRange(ActiveView(), {1, 1, 4, 2});
    // Emptied first so that an image left from earlier cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    m_frame.action(ViewCommands::kCopyToClipboard)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(3, 1));
    // The clipboard outlives the test, so the copied image is not left in it.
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
    // Records that the dialog came up; a command that opened nothing would leave the size
    // unchanged as well.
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
    // Sends the signal Qt emits before a menu is shown, so that the entries are brought up to date
    // without opening it. File has to be the first menu of the bar.
    emit frame.menuBar()->actions().value(0)->menu()->aboutToShow();
    std::vector<bool> enabled;
    // The ids are converted to one type because the braced list needs equal element types.
    for (const std::uint32_t id :
         {std::uint32_t{command::Close}, std::uint32_t{command::Save},
          std::uint32_t{command::SaveAs}, ViewCommands::kImport, ViewCommands::kExport}) {
        enabled.push_back(frame.action(id)->isEnabled());
    }
    return enabled;
}

TEST_F(ViewCommandsTest, TheFileMenuOffersWhatThePatternAllows) {
    using States = std::vector<bool>;
    // The parentheses give five times false; braces would be read as a list of two elements.
    EXPECT_EQ(FileCommandsEnabled(m_frame), States(5, false)) << "no pattern is open";

    CTarvexDoc& document = NewPencilPattern(kDrawnCode);
    EXPECT_EQ(FileCommandsEnabled(m_frame), States(5, true)) << "a new pattern is unsaved";
    // Answers the file dialog in advance, since saving a new pattern asks for a name. The path has
    // to be scripted before the command is triggered.
    vektest::presenter().scriptFile(QDir(vektest::scratchFolder()).filePath(u"STATES.VEK"_qs));
    m_frame.action(command::Save)->trigger();
    ASSERT_FALSE(document.IsModified());
    // In the order of FileCommandsEnabled only the second entry, Save, is off; Save As stays
    // available for an unchanged pattern.
    EXPECT_EQ(FileCommandsEnabled(m_frame), (States{true, false, true, true, true}))
        << "nothing to save";
    DrawAcross({{1, 1}, {2, 1}});
    QApplication::processEvents();
    // The action is read directly and not through FileCommandsEnabled, whose signal would refresh
    // it. Save also stands on the tool bar, so its state has to follow the document without the
    // menu being opened.
    EXPECT_TRUE(m_frame.action(command::Save)->isEnabled()) << "after the drawn stroke";

    // With the flag cleared, closing finds no changes to save.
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
    // From here on the file dialog answers with this path, so the export writes the page into the
    // scratch folder.
    vektest::presenter().scriptFile(path);
    m_frame.action(ViewCommands::kExport)->trigger();
    const stitchbed::CanvasInfoTag* canvas = document.GetCanvasInfo(ActiveView().GetPageIndex());
    ASSERT_NE(canvas, nullptr);
    const QImage written(path);
    // The expected size is that of the page's data rectangle; normalized() puts its edges in
    // order, so the size is positive however they are stored.
    EXPECT_EQ(written.size(), canvas->rcData.normalized().toQRect().size());
    EXPECT_EQ(written.format(), QImage::Format_Indexed8);
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

// Every key of the pattern view's key table, pressed in the view, reaches its
// command. Keys whose command opens a modal window are checked by their
// binding alone.
TEST_F(ViewCommandsTest, EveryKeyOfTheKeyTableReachesItsCommand) {
    // One key and the command it must reach. A modal window would hold up the key press until
    // someone closed it, which is why such rows are marked.
    struct Key {
        QKeyCombination key;
        std::uint32_t command;
        bool opensModalWindow = false;
    };
    // A command may appear in several rows, one for each of its keys, as Undo does with Ctrl+Z and
    // Alt+Backspace.
    std::vector<Key> table{
        {.key = Qt::CTRL | Qt::Key_Z, .command = command::Undo},
        {.key = Qt::ALT | Qt::Key_Backspace, .command = command::Undo},
        {.key = Qt::CTRL | Qt::Key_Y, .command = command::Redo},
        {.key = Qt::CTRL | Qt::Key_X, .command = 57635},
        {.key = Qt::SHIFT | Qt::Key_Delete, .command = 57635},
        {.key = Qt::CTRL | Qt::Key_C, .command = 57634},
        {.key = Qt::CTRL | Qt::Key_Insert, .command = 57634},
        {.key = Qt::CTRL | Qt::Key_V, .command = 57637},
        {.key = Qt::SHIFT | Qt::Key_Insert, .command = 57637},
        {.key = QKeyCombination(Qt::Key_Delete), .command = 57632},
        {.key = Qt::CTRL | Qt::Key_A, .command = 57642},
        {.key = Qt::CTRL | Qt::Key_L, .command = 32850},
        {.key = Qt::CTRL | Qt::Key_G, .command = ViewCommands::kGoTo, .opensModalWindow = true},
        {.key = Qt::CTRL | Qt::Key_P, .command = command::Print, .opensModalWindow = true},
        {.key = QKeyCombination(Qt::Key_F9), .command = ViewCommands::kShowGrid},
        {.key = QKeyCombination(Qt::Key_F8), .command = ViewCommands::kShowToolTip},
        {.key = QKeyCombination(Qt::Key_F7), .command = ViewCommands::kShowSimulateOrganize},
        {.key = Qt::ALT | Qt::Key_F1, .command = ViewCommands::kShowMiddleLine},
        {.key = Qt::ALT | Qt::Key_F2, .command = ViewCommands::kShowSymmetry},
        {.key = QKeyCombination(Qt::Key_F10), .command = 40010},
        {.key = QKeyCombination(Qt::Key_F11), .command = 40011},
        {.key = QKeyCombination(Qt::Key_F12), .command = 40012},
        {.key = QKeyCombination(Qt::Key_F2), .command = 40002},
        {.key = QKeyCombination(Qt::Key_F3), .command = 40003},
        {.key = QKeyCombination(Qt::Key_F5), .command = 40005},
        {.key = QKeyCombination(Qt::Key_F6), .command = 40006},
        {.key = QKeyCombination(Qt::Key_F4), .command = 40004, .opensModalWindow = true},
        {.key = Qt::ALT | Qt::Key_F5, .command = 32908},
        {.key = Qt::ALT | Qt::Key_F6, .command = 34116},
        {.key = Qt::ALT | Qt::Key_F7, .command = ViewCommands::kColorFind},
        {.key = Qt::ALT | Qt::Key_F8, .command = ViewCommands::kModuleReplace},
        {.key = Qt::ALT | Qt::Key_F10, .command = 32892},
        {.key = Qt::ALT | Qt::Key_F11, .command = 32893},
        {.key = Qt::ALT | Qt::Key_F12, .command = 32894},
    };
    // Adds two rows per digit, relying on the digit keys being consecutive in Qt: for 3 they are
    // Ctrl+3 with kFirstCountKey + 3 and Alt+3 with kFirstStyleKey + 3.
    for (int digit = 0; digit < 10; ++digit) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        const auto offset = static_cast<std::uint32_t>(digit);
        table.push_back({.key = Qt::CTRL | key, .command = ViewCommands::kFirstCountKey + offset});
        table.push_back({.key = Qt::ALT | key, .command = ViewCommands::kFirstStyleKey + offset});
    }
    // Ctrl+F1 belongs to 40451 and Ctrl+F12 to 40451 + 11 = 40462.
    for (int n = 0; n < 12; ++n) {
        table.push_back({.key = Qt::CTRL | static_cast<Qt::Key>(Qt::Key_F1 + n),
                         .command = 40451 + static_cast<std::uint32_t>(n),
                         .opensModalWindow = true});
    }

    NewPencilPattern(kDrawnCode);
    DrawAcross({{1, 1}, {2, 1}});
    // Keys reach their commands in the active window.
    m_frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    CPicView& view = ActiveView();
    // The commands really run, one after another on the same pattern and window, so each pass has
    // to restore what its key press depends on.
    for (const Key& row : table) {
        const QString name = QKeySequence(row.key).toString();
        QAction* bound = m_frame.action(row.command);
        ASSERT_NE(bound, nullptr) << name.toStdString();
        // Asks whether the key is among the shortcuts, not whether it is the only one, since an
        // action can have several.
        EXPECT_TRUE(bound->shortcuts().contains(QKeySequence(row.key))) << name.toStdString();
        if (row.opensModalWindow) {
            continue;
        }
        int triggered = 0;
        const QMetaObject::Connection counting =
            QObject::connect(bound, &QAction::triggered, [&] { ++triggered; });
        // Qt ignores the shortcut of a disabled action, and the state depends on what the earlier
        // rows did, so the action is enabled by force.
        bound->setEnabled(true);
        // An earlier command may have moved the focus, so the view takes it again for each key.
        view.setFocus();
        QTest::keyClick(&view, row.key.key(), row.key.keyboardModifiers());
        // The lambda refers to this pass's `triggered`, and several rows share an action, so the
        // connection must not outlive the pass.
        QObject::disconnect(counting);
        // Two actions with the same key in the window would give 0 here, because Qt triggers
        // neither when a shortcut is ambiguous.
        EXPECT_EQ(triggered, 1) << name.toStdString();
    }
}

// Del clears the range's cells as one undo step; an arrow key without a
// selection moves the page as its view tool does.
TEST_F(ViewCommandsTest, DeleteClearsTheRangeAndArrowsMoveThePage) {
    CTarvexDoc& document = NewPencilPattern(kDrawnCode);
    DrawAcross({{1, 1}, {2, 1}, {3, 1}});
    m_frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    CPicView& view = ActiveView();
    // The range as the user draws it, with "Rectangle Select".
    m_frame.SelectToolById(40101);
    // Two clicks mark opposite corners, and both cells belong to the range, which makes it (1, 1)
    // to (2, 1). The offset of two pixels moves each click from the cell's corner into the cell.
    for (const QPoint corner : {QPoint(1, 1), QPoint(2, 1)}) {
        const QPoint client = view.DocToClient(corner) + QPoint(2, 2);
        // Moves the pointer there first, so that the tool sees it arrive before the click.
        QTest::mouseMove(view.viewport(), client);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, client);
    }
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(Code(document, {1, 1}), 0);
    EXPECT_EQ(Code(document, {2, 1}), 0);
    EXPECT_EQ(Code(document, {3, 1}), kDrawnCode) << "outside the range";
    // A single Ctrl+Z has to bring both cells back; with one step per cell, one of them would stay
    // empty.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Code(document, {1, 1}), kDrawnCode);
    EXPECT_EQ(Code(document, {2, 1}), kDrawnCode);

    // Only the direction is checked, not the distance; the page must have room to scroll to the
    // right.
    const int left = view.horizontalScrollBar()->value();
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_GT(view.horizontalScrollBar()->value(), left);
}

}  // namespace
}  // namespace tarvex
