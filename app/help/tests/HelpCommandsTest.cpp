// The Help menu's commands, the system tools and the update prompts, driven
// as the frame drives them, against a local update server.
#include "app/dialogs/CalculatorWnd.h"
#include "app/dialogs/HistoryDlg.h"
#include "app/frame/ReminderMask.h"
#include "app/help/HelpCommands.h"
#include "app/tests/LocalHttpServer.h"
#include "language/LanguageHelper.h"
#include "platform/folders/FolderRules.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/UpdateServer.h"
#include "settings/groups/UpdateSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/ShippedDictionary.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "utility/updates/UpdateFileList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <map>

namespace tarvex {
namespace {

using vektest::LocalHttpServer;

// Upper limit in milliseconds for each wait on a signal or condition. A wait returns as soon as
// that arrives, so only a failing test spends the whole time.
constexpr int kWaitMs = 10000;

// Fixture that stands in for the frame. It hands HelpCommands its own actions, reminder mask and
// active machine, and records the addresses, programs and notices that the commands would pass to
// the desktop, so nothing is really opened or started. The commands are built at the first call of
// commands(), which lets a test prepare settings, files and m_program beforehand.
class HelpCommandsTest : public StartedStore {
protected:
    HelpCommandsTest() {
        m_help.addAction(u"&About Tarvex..."_qs);
        CLanguageHelper::SetCurLanguage(u"English"_qs);
        // A downloaded manual is found before the installed one, so a copy left in the user data
        // folder by another test would change what Help opens.
        QFile::remove(platform::userDataFolder() + u"ZdVEK_en.pdf"_qs);
    }

    HelpCommands& commands() {
        if (!m_commands) {
            m_commands = std::make_unique<HelpCommands>(
                HelpHost{
                    .action = [this](std::uint32_t id) { return action(id); },
                    .activeMachine = [this] { return m_active; },
                    .programFolder = m_program,
                    .reminders = m_mask,
                    .desktop = {.openUrl =
                                    [this](const QUrl& url) {
                                        m_opened.append(url);
                                        return true;
                                    },
                                .startDetached =
                                    [this](const ProgramStart& start) {
                                        m_started.push_back(start);
                                        return true;
                                    }},
                    .showNotice = [this](const QStringList& lines) { m_notices.append(lines); },
                    .window = m_window},
                m_help);
        }
        return *m_commands;
    }
    // Creates the action at the first request for an id and returns the same pointer afterwards,
    // so tests can compare menu entries by pointer. The window owns the actions.
    QAction* action(std::uint32_t id) {
        auto& made = m_actions[id];
        if (made == nullptr) {
            made = new QAction(&m_window);
        }
        return made;
    }
    void trigger(std::uint32_t id) {
        // The commands must exist before the action is triggered, otherwise nobody is connected to
        // it yet.
        commands();
        action(id)->trigger();
    }
    void useServer() {
        SetUpdateStringParameters(UpdateHost, u"127.0.0.1"_qs);
        SetUpdateParameters(UpdatePort, m_server.port());
    }
    // The tests need only the presence of this file: with no active machine it makes the help
    // commands act as for the flat machine.
    void installFlatMachine() { vektest::writeFile(m_program + u"Velmar.db"_qs, "database"); }
    // The file is never run, because the host's startDetached only records the start.
    void installUpdater() {
        vektest::writeFile(m_program + u"zdupdate"_qs, "updater");
        QFile::setPermissions(m_program + u"zdupdate"_qs,
                              QFile::permissions(m_program + u"zdupdate"_qs) | QFile::ExeOwner);
    }
    // A version list of the installed plug-in as it is, or changed.
    QByteArray versionList(bool changed) {
        const QByteArray plugIn = "plug-in";
        // Every call writes the same 7 bytes, and the list entry takes its size and MD5 from them.
        // Both kinds of list therefore match the installed file, and the version, "2" or "1", is
        // the only difference between them.
        vektest::writeFile(m_program + u"Velmar.so"_qs, plugIn);
        handykit::UpdateFileTag record{
            .name = u"Velmar.so"_qs,
            .size = static_cast<std::uint32_t>(plugIn.size()),
            .md5 = QString::fromLatin1(
                QCryptographicHash::hash(plugIn, QCryptographicHash::Md5).toHex()),
            .version = changed ? u"2"_qs : u"1"_qs};
        return handykit::WriteFileList(u"list"_qs, {record});
    }
    // Callers set MainNewVersion to 1 first, since the check at start depends on it. The spy's
    // wait() counts only signals that arrive after it is called. A failed ASSERT leaves this
    // helper alone; the calling test goes on.
    void checkAtStart() {
        QSignalSpy ended(&commands().onlineUpdate(), &OnlineUpdate::checkEnded);
        commands().onlineUpdate().CheckUpdateAtStart();
        ASSERT_TRUE(ended.wait(kWaitMs));
    }
    // Waits for the notice page download that a check or a tick started.
    void waitForNotice() {
        // The spy is created after the download has begun. Call this directly after the tick, with
        // no event loop turn in between, or the end of the download could pass unseen.
        QSignalSpy ended(&commands().notice(), &UpdateNotice::noticeEnded);
        ASSERT_TRUE(ended.wait(kWaitMs));
    }

    ShippedDictionary m_dictionary;
    QWidget m_window;
    QMenu m_help;
    std::map<std::uint32_t, QAction*> m_actions;
    ReminderMask m_mask;
    ActiveMachine m_active;
    // File names are appended without a separator, so the path has to end with one.
    QString m_program = vektest::scratchFolder();
    LocalHttpServer m_server;
    QList<QUrl> m_opened;
    std::vector<ProgramStart> m_started;
    QList<QStringList> m_notices;
    // Declared last and so destroyed first, while the members that the host's callbacks reach
    // through `this` still exist.
    std::unique_ptr<HelpCommands> m_commands;
};

// Update Online -------------------------------------------------------------

TEST_F(HelpCommandsTest, UpdateOnlineWithoutServerSaysWhyAndKeepsTheReminder) {
    // With the updater in place, the server is the only thing left that can stop the command.
    installUpdater();
    const struct {
        const char* name;
        QString host;
        QString said;
    } cases[] = {
        {"no server set", {}, u"No update server is set."_qs},
        {"a server that does not answer", u"127.0.0.1"_qs, u"internet connect error."_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box recorded by the previous case would otherwise satisfy the wait below at once.
        vektest::presenter().clear();
        m_mask = {};
        m_mask.OnSetFrameState(1, 2);
        SetUpdateStringParameters(UpdateHost, c.host);
        // Nothing listens on the port of a server that has stopped.
        SetUpdateParameters(UpdatePort, LocalHttpServer().port());
        trigger(HelpCommands::kUpdateOnline);
        ASSERT_TRUE(QTest::qWaitFor([] { return !vektest::boxTexts().empty(); }, kWaitMs));
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.said});
        // 26 is 24 plus 2, the same value the check at start leaves for a changed file: a failed
        // attempt does not take the reminder away.
        EXPECT_EQ(m_mask.value(), 26u);
        EXPECT_TRUE(m_started.empty());
    }
}

// Runs the command twice against an answering server, first without and then with the updater
// installed. The language and the manual switch are set to values that can be recognised again in
// the updater's arguments.
TEST_F(HelpCommandsTest, UpdateOnlineStartsTheUpdaterOnceTheServerAnswers) {
    useServer();
    m_server.answer(u"PUBLISHER.ZD.CAB"_qs, {.body = versionList(false)});
    SetMainStringParameters(MainLanguage, u"Chinese"_qs);
    SetMainParameters(MainUpdatePdf, 0);
    m_mask.OnSetFrameState(1, 2);

    trigger(HelpCommands::kUpdateOnline);
    ASSERT_TRUE(QTest::qWaitFor([] { return !vektest::boxTexts().empty(); }, kWaitMs));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"The updater is not installed."_qs});
    // The 2 is gone from the mask although no updater could be started: the server's answer is
    // enough to clear the reminder.
    EXPECT_EQ(m_mask.value(), 24u);

    installUpdater();
    trigger(HelpCommands::kUpdateOnline);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_started.empty(); }, kWaitMs));
    EXPECT_EQ(m_started,
              (std::vector<ProgramStart>{
                  {m_program + u"zdupdate"_qs, {u"LANGUAGE=Chinese"_qs, u"UPDATEPDF=0"_qs}}}));
    // Still the one box of the first attempt, so the successful start adds no message.
    EXPECT_EQ(vektest::boxTexts().size(), 1u);
}

// The check at start --------------------------------------------------------

TEST_F(HelpCommandsTest, TheCheckAtStartSetsTheReminderOfWhatItFound) {
    // One answer of the server and what the check makes of it: `list` is left empty when the
    // server has no such file, `mask` is the reminder mask afterwards, and `notices` holds the
    // texts shown.
    struct Case {
        const char* name;
        std::optional<LocalHttpServer::Answer> list;
        std::uint32_t mask;
        QList<QStringList> notices;
    };
    const QList<QStringList> newVersion{{u"There is new version"_qs}};
    // The versionList() calls all run here, before the loop, and each writes the same plug-in
    // file, so their order does not matter. The last two cases differ in result: chopped(4) serves
    // a list without its own last four bytes and ends at 25, like no list at all, while `missing`
    // = 4 ends at 24, as when every file is installed.
    const Case cases[] = {
        {"no list on the server", std::nullopt, 25, {}},
        {"every file installed", LocalHttpServer::Answer{.body = versionList(false)}, 24, {}},
        {"a changed file", LocalHttpServer::Answer{.body = versionList(true)}, 26, newVersion},
        {"a changed file, no length announced",
         LocalHttpServer::Answer{.body = versionList(true), .announceLength = false}, 26,
         newVersion},
        {"a list that ends short",
         LocalHttpServer::Answer{.body = versionList(true), .missing = 4},
         24,
         {}},
        {"a list that ends early",
         LocalHttpServer::Answer{.body = versionList(true).chopped(4)},
         25,
         {}},
    };
    SetUpdateStringParameters(UpdateHost, u"127.0.0.1"_qs);
    SetMainParameters(MainNewVersion, 1);
    const QString temporary = vektest::scratchFolder();
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // Temporary files now go to an empty folder of the test's own, so that any file a check leaves
    // behind can be seen after the loop.
    qputenv("TMPDIR", QFile::encodeName(temporary));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that no answer of the case before is still served.
        LocalHttpServer server;
        SetUpdateParameters(UpdatePort, server.port());
        m_mask = {};
        m_notices.clear();
        if (c.list) {
            server.answer(u"PUBLISHER.ZD.CAB"_qs, *c.list);
        }
        checkAtStart();
        EXPECT_EQ(m_mask.value(), c.mask);
        EXPECT_EQ(m_notices, c.notices);
    }
    // Holds for all the cases together, those with a broken list included.
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), QStringList());
    // The variable belongs to the whole process, and later tests would inherit the scratch folder.
    // A failed wait in checkAtStart() does not skip this line.
    qputenv("TMPDIR", oldTemporary);
}

// Goes through the check twice, with the switch off and then on. The list names no changed file,
// so the page is the only thing that may be shown.
TEST_F(HelpCommandsTest, TheCheckAtStartShowsTheNoticePageFirst) {
    useServer();
    m_server.answer(u"zdvek_u.html"_qs, {.body = "<html>notice</html>"});
    m_server.answer(u"PUBLISHER.ZD.CAB"_qs, {.body = versionList(false)});
    commands().onlineUpdate().CheckUpdateAtStart();
    EXPECT_TRUE(m_server.requested().isEmpty()) << "Main key 38 is 0";

    SetMainParameters(MainNewVersion, 1);
    // This spy has to exist before checkAtStart(), because the notice may end while that helper is
    // still waiting for the check.
    QSignalSpy noticed(&commands().notice(), &UpdateNotice::noticeEnded);
    checkAtStart();
    // Looks at what the spy has collected instead of calling its wait(), which would miss a notice
    // that has already ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !noticed.isEmpty(); }, kWaitMs));
    const QString page = platform::userDataFolder() + u"zdvek_u.html"_qs;
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_EQ(vektest::readFile(page), "<html>notice</html>");
    EXPECT_TRUE(m_notices.isEmpty());
}

// The reminder ---------------------------------------------------------------

TEST_F(HelpCommandsTest, TheReminderTickShowsTheTextsOfTheMaskAndTheNoticePage) {
    useServer();
    SetMainParameters(MainHelperTopic, 0);
    for (int tick = 0; tick < 5; ++tick) {
        commands().notice().ShowUpdateReminder();
    }
    // There is no signal to wait for when nothing should happen, so the event loop gets 50 ms in
    // which an unwanted request could reach the server.
    QTest::qWait(50);
    EXPECT_TRUE(m_notices.isEmpty());
    EXPECT_TRUE(m_server.requested().isEmpty()) << "no notice page either";
    EXPECT_EQ(m_mask.index(), 0u);

    SetMainParameters(MainHelperTopic, 1);
    installFlatMachine();
    m_server.answer(u"zdvek_h.html"_qs, {.body = "<html>flat</html>"});
    commands().notice().ShowUpdateReminder();
    waitForNotice();
    EXPECT_EQ(m_opened.size(), 1);
    SetMainParameters(MainNewVersion, 1);
    // Five more ticks after the one above make six with the switch on. The two texts are expected
    // exactly once each, so a repeated one would show up as a third entry.
    for (int tick = 1; tick < 6; ++tick) {
        commands().notice().ShowUpdateReminder();
    }
    EXPECT_EQ(m_notices,
              (QList<QStringList>{{u"You can read manual by install PDF reader"_qs},
                                  {u"You can look at new function by update histoy"_qs}}));
    EXPECT_EQ(m_mask.index(), 1u);
    EXPECT_EQ(m_opened.size(), 1) << "Main key 38 set: no notice page";
}

// Help -----------------------------------------------------------------------

TEST_F(HelpCommandsTest, TheEntriesFollowTheMachineKindAndTheLanguage) {
    struct Case {
        const char* name;
        bool flat;
        QString language;
        bool topics, history, manual;
    };
    // Under English, Help Topics needs a machine, while Chinese has topics and a version history
    // without one. Updating the manual is enabled only in the case with a machine. Update Online
    // and the help key are expected to be enabled in every case.
    for (const Case& c : {Case{"English, no machine", false, u"English"_qs, false, false, false},
                          Case{"English, flat machine", true, u"English"_qs, true, false, true},
                          Case{"Chinese, no machine", false, u"Chinese"_qs, true, true, false}}) {
        SCOPED_TRACE(c.name);
        m_active.machineType = c.flat ? 2 : 0;
        CLanguageHelper::SetCurLanguage(c.language);
        // The entries take up a new machine or language only when they are refreshed.
        commands().refresh();
        EXPECT_EQ(action(HelpCommands::kHelpTopics)->isEnabled(), c.topics);
        EXPECT_EQ(action(HelpCommands::kVersionHistory)->isEnabled(), c.history);
        EXPECT_EQ(action(HelpCommands::kUpdateHelpManual)->isEnabled(), c.manual);
        EXPECT_TRUE(action(HelpCommands::kUpdateOnline)->isEnabled());
        EXPECT_TRUE(action(HelpCommands::kHelpKey)->isEnabled());
    }
    // The commands go in front of the About entry that the fixture put into the menu, which
    // therefore ends up last of the seven, at index 6.
    const QList<QAction*> entries = m_help.actions();
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[0], action(HelpCommands::kHelpTopics));
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries.mid(2, 3), (QList<QAction*>{action(HelpCommands::kVersionHistory),
                                                  action(HelpCommands::kUpdateOnline),
                                                  action(HelpCommands::kUpdateHelpManual)}));
    EXPECT_EQ(entries[6]->text(), u"&About Tarvex..."_qs);
    EXPECT_EQ(action(HelpCommands::kHelpKey)->shortcut(), QKeySequence(Qt::Key_F1));
}

// Three stages: no machine, a flat machine without a manual file, and the file in place. The first
// two each add one box, hence the count of 2 below.
TEST_F(HelpCommandsTest, HelpOpensTheManualOrSaysThatNoneIsInstalled) {
    trigger(HelpCommands::kHelpKey);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"No help manual is installed."_qs});

    installFlatMachine();
    // Under English the Help Topics entry is disabled until a refresh has seen the machine.
    commands().refresh();
    trigger(HelpCommands::kHelpTopics);
    EXPECT_EQ(vektest::boxTexts().size(), 2u);
    vektest::writeFile(m_program + u"ZdVEK_en.pdf"_qs, "manual");
    // No refresh is needed after the file appears, since the manual is looked for when the command
    // runs.
    trigger(HelpCommands::kHelpKey);
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_program + u"ZdVEK_en.pdf"_qs)});
}

// The manuals the build puts into the program folder, under the names that
// Help Topics looks for.
TEST_F(HelpCommandsTest, HelpTopicsOpensTheShippedManualOfTheInterfaceLanguage) {
    // Set before the first trigger(), because the commands receive the program folder when they
    // are built.
    m_program = vektest::programFolder();
    const std::pair<QString, QString> cases[] = {{u"English"_qs, u"ZdVEK_en.pdf"_qs},
                                                 {u"Chinese"_qs, u"ZdVEK_cn.pdf"_qs}};
    // The same commands object serves both languages, so the manual's name has to follow the
    // language at the time of the command.
    for (const auto& [language, manual] : cases) {
        CLanguageHelper::SetCurLanguage(language);
        m_opened.clear();
        trigger(HelpCommands::kHelpTopics);
        EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_program + manual)})
            << language.toStdString();
    }
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(HelpCommandsTest, UpdateHistoryShowsTheNotesOfTheMachineKind) {
    installFlatMachine();
    // The version history entry is disabled under English, even with a flat machine.
    CLanguageHelper::SetCurLanguage(u"Chinese"_qs);
    commands().refresh();
    bool shown = false;
    // Registered before the trigger, which does not return while the modal dialog is open. The
    // handler reads the notes and closes the dialog; if no dialog comes up, `shown` stays false.
    vektest::whenModal<CHistoryDlg>([&](CHistoryDlg& history) {
        shown = !history.Notes().toPlainText().isEmpty();
        history.accept();
    });
    trigger(HelpCommands::kVersionHistory);
    EXPECT_TRUE(shown);
}

// The manual download --------------------------------------------------------

// Whether a progress window came up, and its text when it went.
class ProgressWatch : public QObject {
public:
    // The filter sits on the application because the progress window does not exist yet when the
    // watch begins.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    bool shown = false;
    QString lastText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* window = qobject_cast<CProgressDlg*>(watched)) {
            shown = shown || event->type() == QEvent::Show;
            // The download hides its window before deleting it, so the text can still be read
            // here.
            if (event->type() == QEvent::Hide) {
                lastText = window->Text();
            }
        }
        // False lets every event go on to its receiver, so watching changes nothing.
        return false;
    }
};

// Three rounds on one download object: a manual the server does not have, a whole one, and a
// broken one. Each round ends with downloadEnded, and the spy's wait() counts only the new signal.
TEST_F(HelpCommandsTest, UpdateHelpManualPutsTheWholeManualBesideTheInstalledOnes) {
    useServer();
    installFlatMachine();
    commands().refresh();
    const QString manual = platform::userDataFolder() + u"ZdVEK_en.pdf"_qs;
    HelpManualDownload& download = commands().manualDownload();
    QSignalSpy ended(&download, &HelpManualDownload::downloadEnded);

    trigger(HelpCommands::kUpdateHelpManual);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_FALSE(QFile::exists(manual)) << "not on the server";
    EXPECT_TRUE(vektest::boxTexts().empty());

    m_server.answer(u"ZdVEK_en.pdf"_qs, {.body = QByteArray(300000, 'p')});
    ProgressWatch progress;
    trigger(HelpCommands::kUpdateHelpManual);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(ended.last().front().toBool(), true);
    EXPECT_EQ(vektest::readFile(manual).size(), 300000);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Success"_qs})
        << "\"success\", translated";
    EXPECT_TRUE(progress.shown);
    // 300000 of 300000 bytes give 100, the last text set before the window was hidden.
    EXPECT_EQ(progress.lastText, u"Updating...100"_qs);
    // The window is deleted by the event loop after downloadEnded, so it needs a short turn before
    // the pointer becomes null.
    QTest::qWait(10);
    EXPECT_EQ(download.progressWindow(), nullptr);

    m_server.answer(u"ZdVEK_en.pdf"_qs, {.body = "broken", .missing = 100});
    trigger(HelpCommands::kUpdateHelpManual);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(vektest::readFile(manual).size(), 300000) << "the old manual stays";
    // Only the "Success" of the second round: a failed download says nothing.
    EXPECT_EQ(vektest::boxTexts().size(), 1u);
}

// The system tools -----------------------------------------------------------

TEST_F(HelpCommandsTest, TheExplorerOpensThePatternsFolderElseTheProgramFolder) {
    // Three triggers for three situations: no machine, a machine with a saved pattern, and a
    // machine without a path. Only the second has a folder of its own to open.
    trigger(SystemTools::kExplorer);
    m_active = {.machineType = 2, .documentPath = u"/patterns/jersey/front.vek"_qs};
    trigger(SystemTools::kExplorer);
    m_active = {.machineType = 2};
    trigger(SystemTools::kExplorer);
    EXPECT_EQ(m_opened, (QList<QUrl>{QUrl::fromLocalFile(m_program),
                                     QUrl::fromLocalFile(u"/patterns/jersey"_qs),
                                     QUrl::fromLocalFile(m_program)}));
    EXPECT_TRUE(action(SystemTools::kExplorer)->isEnabled());
}

// The address goes to the desktop as it is, without a download first, so the test needs neither an
// answer on the server nor a wait.
TEST_F(HelpCommandsTest, TheBrowserOpensTheMachineKindsPage) {
    useServer();
    trigger(SystemTools::kBrowser);
    EXPECT_TRUE(m_opened.isEmpty()) << "no machine";
    m_active.machineType = 4;
    trigger(SystemTools::kBrowser);
    EXPECT_EQ(m_opened, QList<QUrl>{prefsmith::UpdateFileUrl(u"zdvek_g.html"_qs)});
}

TEST_F(HelpCommandsTest, PaintStartsAnImageEditorOfTheSearchPathOrNamesThem) {
    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = vektest::scratchFolder();
    // The search path is cut down to an empty folder, so that image editors installed on the
    // computer running the test are not found.
    qputenv("PATH", QFile::encodeName(bin));
    trigger(SystemTools::kPaint);
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"No image editor was found. Install one of: "
                                   u"pinta, kolourpaint, gimp, krita"_qs});

    // The third name in the list above; the search has to pass over the two missing editors before
    // it.
    vektest::writeFile(bin + u"gimp"_qs, "#!/bin/sh\n");
    QFile::setPermissions(bin + u"gimp"_qs, QFile::permissions(bin + u"gimp"_qs) | QFile::ExeOwner);
    trigger(SystemTools::kPaint);
    // Restored before the comparison, since the search path belongs to the whole process.
    qputenv("PATH", oldPath);
    EXPECT_EQ(m_started, (std::vector<ProgramStart>{{bin + u"gimp"_qs, {}}}));
}

TEST_F(HelpCommandsTest, TheCalculatorIsOneWindowBesideTheEditor) {
    trigger(SystemTools::kCalculator);
    CCalculatorWnd* calculator = commands().systemTools().calculatorWindow();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_FALSE(calculator->isModal());
    calculator->calculator().press(u"6"_qs);
    calculator->calculator().press(u"*"_qs);
    calculator->calculator().press(u"7"_qs);
    QTest::keyClick(&calculator->calculator(), Qt::Key_Return);
    EXPECT_EQ(calculator->calculator().formula(), u"42"_qs);
    // A second command must bring back the same window, not build another one.
    trigger(SystemTools::kCalculator);
    EXPECT_EQ(commands().systemTools().calculatorWindow(), calculator);
}

}  // namespace
}  // namespace tarvex
