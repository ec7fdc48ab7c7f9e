/*
 * Drives a real MainFrame, with the menu, tool bar and recent-file classes around it, and checks
 * what a user would see: titles, pane texts, dock positions, enabled actions. The frame gets a
 * fake document manager that records requests and gives back answers set by the test. The fixture
 * builds the frame at the first call of frame(), so settings needed at start-up must be written
 * before that call. Commands, signals and messages go straight to the frame, and their effect is
 * checked right after.
 */
#include "app/frame/Commands.h"
#include "app/frame/CustomStatusBar.h"
#include "app/frame/DocumentManager.h"
#include "app/frame/MachineCommandMap.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainMenuBar.h"
#include "app/frame/MainToolBar.h"
#include "app/frame/RecentFileMenu.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace tarvex {
namespace {

using namespace std::chrono_literals;

// Stands in for the document layer: no file is read or written, and requests end up in counters
// and lists. Tests steer the frame through `recent` and `maySave`.
class RecordingDocuments : public DocumentManager {
public:
    void newDocument() override { ++made; }
    void openDocument() override {}
    void openDocumentFile(const QString& path) override { opened.append(path); }
    bool saveAllModified() override {
        ++saveQuestions;
        return maySave;
    }
    bool saveDocument() override { return true; }
    bool saveDocumentAs() override { return false; }
    void closeDocument() override {}
    void openRecentFile(int index) override { openedRecent.push_back(index); }
    QStringList recentFiles() const override { return recent; }
    void autoSave() override {}
    CTarvexDoc* activeDocument() const override { return active; }

    // Stays null in these tests, so the frame sees no open pattern; the checks that Save, Close
    // and Print are disabled rest on it.
    CTarvexDoc* active = nullptr;
    int made = 0;
    int saveQuestions = 0;
    QStringList recent;
    std::vector<int> openedRecent;
    bool maySave = true;
    QStringList opened;
};

class MainFrameTest : public StartedStore {
protected:
    // Builds the frame on first use and then returns the same one. Building it in SetUp would be
    // too early for tests that change settings first.
    MainFrame& frame() {
        if (!m_frame) {
            m_frame = std::make_unique<MainFrame>(m_documents);
        }
        return *m_frame;
    }

    // Declared before m_frame because the frame is given this object: members are destroyed in
    // reverse order, so the documents outlive the frame.
    RecordingDocuments m_documents;

private:
    std::unique_ptr<MainFrame> m_frame;
};

QStringList menuTitles(const MainFrame& frame) {
    QStringList titles;
    for (const QAction* menu : frame.menuBar()->actions()) {
        titles.append(menu->text());
    }
    return titles;
}

// Turns buttons back into command ids by comparing action pointers with those the frame holds. An
// action that matches no command gives 0, so positions in the result equal positions on the bar.
std::vector<int> toolBarCommands(const QToolBar& bar, const MainFrame& frame) {
    std::vector<int> ids;
    for (QAction* button : bar.actions()) {
        int id = 0;
        for (const FrameCommand& command : frameCommands()) {
            if (frame.action(command.id) == button) {
                id = command.id;
            }
        }
        ids.push_back(id);
    }
    return ids;
}

TEST_F(MainFrameTest, ShowsMenusBarsPanesAndDocksAsTheSettingsSay) {
    EXPECT_EQ(menuTitles(frame()), (QStringList{u"&File"_qs, u"&Edit"_qs, u"&View"_qs, u"&Tools"_qs,
                                                u"&Window"_qs, u"Language"_qs, u"&Help"_qs}));
    EXPECT_EQ(frame().mainToolBar().iconSize(), QSize(16, 16));
    EXPECT_EQ(frame().mainToolBar().actions().size(), 30);
    EXPECT_TRUE(frame().machineToolBar().actions().isEmpty());

    // Work Space hides itself at first (MainWorkSpace) and sits on the right
    // (MainWorkSpaceAlign); Draw Tools on the left (MainSketchkitAlign).
    EXPECT_TRUE(frame().workSpace().isHidden());
    // A dock keeps its area while hidden, so the side can be checked anyway. isHidden() is used
    // rather than isVisible() because the frame itself is not shown here, which leaves its docks
    // invisible too.
    EXPECT_EQ(frame().dockWidgetArea(&frame().workSpace()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame().dockWidgetArea(&frame().drawTools()), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(frame().drawTools().isHidden());
    EXPECT_EQ(frame().dockWidgetArea(&frame().colorSpace()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame().workSpace().windowTitle(), u"Work Space"_qs);
}

// The texts Qt writes itself: those of the file dialog and of standard buttons.
struct QtTexts {
    QString lookIn;
    QString fileName;
    QString dialogCancel;
    QString boxCancel;

    bool operator==(const QtTexts&) const = default;
};

// Makes new widgets at each call, so the texts come from the translation in force at that moment.
QtTexts qtTexts() {
    QFileDialog dialog;
    // The labels looked up below belong to Qt's own dialog; with a native one the lookups could
    // return null and be dereferenced.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return {.lookIn = dialog.findChild<QLabel*>(u"lookInLabel"_qs)->text(),
            .fileName = dialog.findChild<QLabel*>(u"fileNameLabel"_qs)->text(),
            .dialogCancel =
                dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
            .boxCancel = box.button(QDialogButtonBox::Cancel)->text()};
}

// A frame made with the dictionary started, as the program makes it.
class MainFrameInALanguage : public MainFrameTest {
protected:
    void SetUp() override { CLanguageHelper::StartLanguageManager(1); }
    void TearDown() override {
        CLanguageHelper::SetCurLanguage(u"English"_qs);
        CLanguageHelper::StopLanguageManager();
    }
};

TEST_F(MainFrameInALanguage, QtsOwnDialogsSpeakTheInterfaceLanguage) {
    const QtTexts english = qtTexts();
    EXPECT_EQ(english.lookIn, u"Look in:"_qs);
    SetMainStringParameters(MainLanguage, u"Chinese"_qs);
    // Building the frame is enough to apply the stored language; the call has no other use here.
    frame();
    EXPECT_EQ(qtTexts(), (QtTexts{.lookIn = u"查找范围："_qs,
                                  .fileName = u"文件名称(&N)："_qs,
                                  .dialogCancel = u"取消"_qs,
                                  .boxCancel = u"取消"_qs}));
    frame().SwitchLanguage(u"English"_qs);
    EXPECT_EQ(qtTexts(), english);
}

TEST_F(MainFrameTest, TheObjectCommandsAndLargeIconsChangeTheStandardBar) {
    // These must be in the store before the first frame() call builds the bars and docks.
    SetDrawParameters(DrawEnabledEmbed, 1);
    SetMainParameters(MainIconMode, 1);
    SetMainParameters(MainWorkSpaceAlign, 0);
    SetMainParameters(MainWorkSpace, 0);
    EXPECT_EQ(frame().mainToolBar().iconSize(), QSize(24, 24));
    const std::vector<int> ids = toolBarCommands(frame().mainToolBar(), frame());
    EXPECT_EQ(ids.size(), 49u);
    EXPECT_EQ(ids[11], 32850);
    EXPECT_EQ(ids.back(), 34185);
    EXPECT_EQ(frame().dockWidgetArea(&frame().workSpace()), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(frame().workSpace().isHidden());
}

TEST_F(MainFrameTest, StatusPanesStartWithTheirFirstTexts) {
    const CustomStatusBar& panes = frame().statusPanes();
    EXPECT_EQ(panes.paneText(0), u"Machine"_qs);
    EXPECT_EQ(panes.paneText(1), u"1 X"_qs);
    EXPECT_EQ(panes.paneText(2), u"Canvas: 0, 0"_qs);
    EXPECT_EQ(panes.paneText(4), u"Color Number: 0"_qs);
    EXPECT_EQ(panes.paneText(5), u"0, 0"_qs);
    EXPECT_EQ(panes.paneText(6), u""_qs);  // a 0 x 0 selection is the starting size
    EXPECT_EQ(panes.paneText(10), u"OVR"_qs);
    EXPECT_EQ(panes.pane(11), nullptr);

    // The two settings stand in the ratio 2 to 1, as do the sides 100 and 50, so both lengths come
    // out as 20.00 cm. The zoom pane shows whole steps: 2.5 reads 2 X.
    SetSelectionParameters(1, 5000);
    SetSelectionParameters(2, 2500);
    frame().SetSelectionSizePane(100, 50);
    frame().SetZoomPane(2.5F);
    EXPECT_EQ(panes.paneText(6), u"(100, 50)(20.00cm, 20.00cm)"_qs);
    EXPECT_EQ(panes.paneText(1), u"2 X"_qs);
}

TEST_F(MainFrameTest, APaneShowsATwoLineTextOnOneLine) {
    const CustomStatusBar& panes = frame().statusPanes();
    // Measured before the text is set, since a line break left in the pane could make the bar
    // taller. The pane shows a space instead, while the tool tip keeps both lines.
    const int height = panes.sizeHint().height();
    frame().SetCursorPosPane(u"(39, 56)\n0: Empty"_qs);
    EXPECT_EQ(panes.paneText(5), u"(39, 56) 0: Empty"_qs);
    EXPECT_EQ(panes.pane(5)->toolTip(), u"(39, 56)\n0: Empty"_qs);
    EXPECT_EQ(panes.sizeHint().height(), height);
}

TEST_F(MainFrameTest, Message3059ChangesTheReminderMask) {
    // The first number picks the operation and the second gives the bits. After 1 with 1 the mask
    // is 25 (binary 11001); 2 with 1 removes the lowest bit, leaving 24 (11000). Operation 3
    // changes nothing: had it added the bit 4, the mask would be 28.
    EXPECT_EQ(platform::sendWindowMessage(&frame(), stitchbed::WM_SET_FRAME_STATE, 1, 1, nullptr),
              0);
    EXPECT_EQ(frame().reminderMask().value(), 25u);
    platform::sendWindowMessage(&frame(), stitchbed::WM_SET_FRAME_STATE, 2, 1, nullptr);
    EXPECT_EQ(frame().reminderMask().value(), 24u);
    EXPECT_EQ(platform::sendWindowMessage(&frame(), stitchbed::WM_SET_FRAME_STATE, 3, 4, nullptr),
              0);
    EXPECT_EQ(frame().reminderMask().value(), 24u);
}

TEST_F(MainFrameTest, TheHelpMenuTheSystemToolsAndTheReminderTickAreWired) {
    QStringList help;
    for (const QAction* entry : frame().menuBar()->actions().last()->menu()->actions()) {
        help.append(entry->text());
    }
    EXPECT_EQ(help, (QStringList{u"&Help Topics"_qs, u""_qs, u"Update History"_qs,
                                 u"&Update Online"_qs, u"Update Help Manual"_qs, u""_qs,
                                 u"About &Morvalt..."_qs, u"&About Tarvex..."_qs}));
    for (const std::uint32_t tool : {34095u, 34096u, 34101u, 34185u, 34118u}) {
        EXPECT_TRUE(frame().action(tool)->isEnabled()) << tool;
    }
    for (int tick = 0; tick < 4; ++tick) {
        emit frame().updateReminderDue();
    }
    EXPECT_EQ(frame().reminderMask().index(), 4u);
}

TEST_F(MainFrameTest, StartsItsTimers) {
    // The setting counts minutes and the timer milliseconds: 5 * 60 * 1000 = 300000. It is written
    // first because the timers take it up when the frame is built.
    SetMainParameters(MainAutoSave, 5);
    EXPECT_TRUE(frame().timers().isActive(FrameTimer::AutoSave));
    EXPECT_EQ(frame().timers().interval(FrameTimer::AutoSave), 300000ms);
    EXPECT_TRUE(frame().timers().isActive(FrameTimer::StartupBox));
    EXPECT_TRUE(frame().timers().isActive(FrameTimer::UpdateCheck));
    EXPECT_TRUE(frame().timers().isActive(FrameTimer::UpdateReminder));
    EXPECT_EQ(GetMainParameters(MainParamVer), 2);  // the settings were migrated
}

TEST_F(MainFrameTest, CloseAsksToSaveAndClearsTheClipboardWhenKey19IsSet) {
    SetMainParameters(MainClearClipboard, 1);
    QApplication::clipboard()->setText(u"copied pattern"_qs);
    frame().show();

    // A refusal from saveAllModified() must stop the close before it has side effects: the window
    // stays and the clipboard keeps its text. The next close asks again, so saveQuestions reaches
    // 2.
    m_documents.maySave = false;
    EXPECT_FALSE(frame().close());
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(QApplication::clipboard()->text(), u"copied pattern"_qs);

    m_documents.maySave = true;
    EXPECT_TRUE(frame().close());
    EXPECT_EQ(m_documents.saveQuestions, 2);
    EXPECT_FALSE(frame().timers().isActive(FrameTimer::AutoSave));
    EXPECT_EQ(QApplication::clipboard()->text(), u""_qs);
}

TEST_F(MainFrameTest, CloseKeepsTheClipboardWhenKey19IsClear) {
    QApplication::clipboard()->setText(u"copied pattern"_qs);
    EXPECT_TRUE(frame().close());
    EXPECT_EQ(QApplication::clipboard()->text(), u"copied pattern"_qs);
}

TEST_F(MainFrameTest, FileCommandsAndLaterStartsReachTheDocuments) {
    frame().action(command::New)->trigger();
    frame().openFiles({u"/patterns/a.vek"_qs, u"/patterns/b.vek"_qs});
    EXPECT_EQ(m_documents.made, 1);
    EXPECT_EQ(m_documents.opened, (QStringList{u"/patterns/a.vek"_qs, u"/patterns/b.vek"_qs}));
    EXPECT_FALSE(frame().action(command::Save)->isEnabled()) << "no pattern to save";
}

// The File menu as it opens: each item's command, 0 for a separator.
std::vector<int> fileMenuCommands(QMenu& file) {
    // The signal stands in for opening the menu on screen. The recent files and enabled states are
    // brought up to date in answer to it, so the items are read only afterwards.
    emit file.aboutToShow();
    std::vector<int> ids;
    for (const QAction* item : file.actions()) {
        ids.push_back(item->isSeparator() ? 0 : item->data().toInt());
    }
    return ids;
}

TEST_F(MainFrameTest, TheFileMenuListsTheRecentFilesAboveExit) {
    QMenu& file = *frame().menuBar()->actions().front()->menu();
    EXPECT_EQ(fileMenuCommands(file),
              (std::vector<int>{57600, 57601, 57602, 57603, 57604, 0, 32877, 32891, 0, 57607, 57609,
                                57606, 0, 0, 0, 57665}));
    // Of the three zeros before Exit the middle one, index 13, is the disabled placeholder for an
    // empty list; it carries no command number, which also reads as 0.
    EXPECT_EQ(file.actions()[13]->text(), u"Recent File"_qs);
    EXPECT_FALSE(file.actions()[13]->isEnabled());
    EXPECT_FALSE(frame().action(command::Print)->isEnabled()) << "no pattern view to print";
    EXPECT_FALSE(frame().action(command::Close)->isEnabled()) << "no pattern is open";
    EXPECT_EQ(frame().action(command::SaveAs)->text(), u"Save &As..."_qs);

    // The placeholder gives way to one entry per file, numbered from 0xE110, so Exit moves from
    // index 15 to 16. Entry 14 is the second file: labelled 2, but opened with index 1. The
    // ampersand in its name is doubled, as a single one would mark a shortcut key.
    m_documents.recent = {u"/patterns/B.VEK"_qs, u"/patterns/A&B.VEK"_qs};
    EXPECT_EQ(fileMenuCommands(file),
              (std::vector<int>{57600, 57601, 57602, 57603, 57604, 0, 32877, 32891, 0, 57607, 57609,
                                57606, 0, 0xE110, 0xE111, 0, 57665}));
    EXPECT_EQ(file.actions()[14]->text(), u"&2 /patterns/A&&B.VEK"_qs);
    file.actions()[14]->trigger();
    EXPECT_EQ(m_documents.openedRecent, std::vector<int>{1});
}

TEST(RecentFileMenu, EntriesAreNumberedAndLongPathsShortened) {
    const QString home = u"/home/anna"_qs;
    // The label shows the index plus one, and the ampersand marks the shortcut digit. The tenth
    // entry uses its 0, because 1 already belongs to the first, and the twelfth has no shortcut.
    EXPECT_EQ(RecentFileMenu::EntryText(0, u"/home/anna/knit/A.VEK"_qs, home),
              u"&1 ~/knit/A.VEK"_qs);
    EXPECT_EQ(RecentFileMenu::EntryText(9, u"/srv/A.VEK"_qs, home), u"1&0 /srv/A.VEK"_qs);
    EXPECT_EQ(RecentFileMenu::EntryText(11, u"/srv/A.VEK"_qs, home), u"12 /srv/A.VEK"_qs);
    // The home folder is replaced only where a whole folder name matches; this path merely starts
    // with the same letters.
    EXPECT_EQ(RecentFileMenu::EntryText(0, u"/home/annabel/A.VEK"_qs, home),
              u"&1 /home/annabel/A.VEK"_qs);
    const QString deep = u"/srv/patterns/2026/winter/customers/northern-wool/sweaters/FRONT.VEK"_qs;
    EXPECT_EQ(RecentFileMenu::EntryText(2, deep, home), u"&3 \u2026/sweaters/FRONT.VEK"_qs);
}

TEST_F(MainFrameTest, DroppedFilesAreOpened) {
    QMimeData files;
    files.setUrls(
        {QUrl::fromLocalFile(u"/patterns/a.vek"_qs), QUrl(u"https://example.org/b.vek"_qs)});
    frame().show();
    // Qt delivers a drop only after the drag has been accepted, so that is checked first. Of the
    // two dropped addresses only the local file is opened.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &drop);
    EXPECT_EQ(m_documents.opened, QStringList{u"/patterns/a.vek"_qs});
}

// An image that shows something: some pixels drawn, some left clear.
bool drawsSomething(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    // A QIcon may return a smaller pixmap than asked for, or an empty one.
    if (image.size() != QSize(size, size)) {
        return false;
    }
    int drawn = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            drawn += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    // Hardly any solid pixels mean a blank image, and a full count means a plain filled square. At
    // size 16 the count must lie between 17 and 255.
    return drawn > size && drawn < size * size;
}

TEST_F(MainFrameTest, EveryButtonImageIsDrawnAtEverySize) {
    for (const FrameCommand& command : frameCommands()) {
        if (command.icon.isEmpty()) {
            continue;
        }
        for (const int size : {16, 24, 32}) {
            EXPECT_TRUE(drawsSomething(frame().action(command.id)->icon(), size))
                << command.icon.toString().toStdString() << " at " << size;
        }
    }
}

TEST(MainMenuBar, AppendsTheMachineMenusPullDownsAndNamesTheAboutItem) {
    QMenu help(u"&Help"_qs);
    QMenu more(u"More"_qs);
    // Placed one level down, so the item must be found by its command number inside a nested menu
    // before its text can be replaced.
    more.addAction(u"About"_qs)->setData(command::About);
    help.addMenu(&more);
    QMenu machine;
    QMenu knit(u"Knit"_qs);
    knit.addAction(u"Compile"_qs);
    machine.addMenu(&knit);
    machine.addAction(u"not a pull-down"_qs);

    MainMenuBar bar;
    // Set before CreateFromMenu(), which builds the titles: the given menus first, then the
    // machine menu's submenus. The plain action opens no menu and gets no title.
    bar.setMachineMenu(&machine);
    bar.CreateFromMenu({&help});
    QStringList titles;
    for (const QAction* menu : bar.actions()) {
        titles.append(menu->text());
    }
    EXPECT_EQ(titles, (QStringList{u"&Help"_qs, u"Knit"_qs}));
    EXPECT_EQ(more.actions()[0]->text(), u"&About Tarvex..."_qs);
}

TEST(MainToolBar, ABoundBarShowsTheMappedFrameCommands) {
    MachineCommandMap map;
    for (std::uint32_t id = 100; id < 107; ++id) {
        map.MapMachineCommand(id);  // as the machine menu does: 106 ends in slot 7
    }
    MainToolBar bar(u"MachineToolBar"_qs);
    bar.bindCommandMap(&map);
    // Owns the actions the bars show. The vector may move its pointers as it grows, but the
    // actions stay put, so addresses already handed out remain valid.
    std::vector<std::unique_ptr<QAction>> made;
    const auto actionOf = [&](std::uint32_t command) {
        made.push_back(std::make_unique<QAction>(QString::number(command)));
        return made.back().get();
    };
    // A 0 asks for a separator. 106 was mapped above and appears as frame command 45063; 200 is
    // new to the map and gets the next number, 45064. Each action's text is the number passed to
    // the callback, so it shows which id the bar asked for.
    const std::uint16_t ids[] = {106, 0, 200};
    bar.SetButtons(ids, actionOf);
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.actions()[0]->text(), u"45063"_qs);
    EXPECT_TRUE(bar.actions()[1]->isSeparator());
    EXPECT_EQ(bar.actions()[2]->text(), u"45064"_qs);

    // With no map bound, the ids reach the callback unchanged.
    MainToolBar unbound(u"StandardToolBar"_qs);
    const std::uint16_t frameIds[] = {57600};
    unbound.SetButtons(frameIds, actionOf);
    EXPECT_EQ(unbound.actions()[0]->text(), u"57600"_qs);
}

}  // namespace
}  // namespace tarvex
