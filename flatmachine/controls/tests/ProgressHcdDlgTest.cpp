// The window of a conversion of several machine files, its plain progress
// callback and the run of a conversion under it.
#include "flatmachine/controls/HcdConversionRunner.h"
#include "flatmachine/controls/ProgressHcdDlg.h"
#include "flatmachine/controls/ProgressTrampoline.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/StartedStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using velmar::CProgressHcdDlg;
using velmar::HcdConversionRunner;
using velmar::ProgressCallback;
using velmar::ProgressTrampoline;

// The base StartedStore is built before this fixture's constructor runs and torn down after its
// destructor, so the language manager lives inside the lifetime of the store. English is fixed
// here because the tests compare whole texts such as "File:A.CNT --- Success".
class ProgressHcdDialog : public StartedStore {
protected:
    ProgressHcdDialog() {
        CLanguageHelper::StartLanguageManager(1);
        CLanguageHelper::SetCurLanguage(u"English"_qs);
    }
    ~ProgressHcdDialog() override { CLanguageHelper::StopLanguageManager(); }
};

TEST_F(ProgressHcdDialog, ThePositionIsHeldWithinOneAndAHundred) {
    CProgressHcdDlg dialog;
    // Only the first element names std::pair; the bare braces after it are converted to that type.
    // 0 and -5 are raised to 1, 250 is cut to 100, and 42 passes unchanged.
    for (const auto& [asked, shown] : {std::pair{0, 1}, {250, 100}, {-5, 1}, {42, 42}}) {
        EXPECT_EQ(dialog.SetPos(asked), shown) << asked;
        EXPECT_EQ(dialog.Bar().value(), shown) << asked;
    }
}

TEST_F(ProgressHcdDialog, EachResultIsALineAndTheLogShowsItsEnd) {
    CProgressHcdDlg dialog;
    // The window is shown before lines are added so that the log is laid out and its scroll bar
    // has a real range to check.
    dialog.show();
    dialog.SetFileName(u"A.CNT"_qs);
    EXPECT_EQ(dialog.FileText().text(), u"File:A.CNT"_qs);
    for (int file = 0; file < 30; ++file) {
        dialog.AddResult(u"A.CNT"_qs, true);
        dialog.AddResult(u"B.CNT"_qs, false);
    }
    const QStringList lines = dialog.Log().toPlainText().split(u'\n');
    // 30 rounds of two results make 60 lines, and the break after the last one leaves an empty
    // 61st piece. It is an ASSERT because the next checks index into the list.
    ASSERT_EQ(lines.size(), 61) << "each line ends with a line break";
    EXPECT_EQ(lines[0], u"File:A.CNT --- Success"_qs);
    EXPECT_EQ(lines[1], u"File:B.CNT --- Failure"_qs);
    const QScrollBar& scroll = *dialog.Log().verticalScrollBar();
    // Without a range above zero the next comparison would hold trivially as 0 == 0.
    EXPECT_GT(scroll.maximum(), 0);
    EXPECT_EQ(scroll.value(), scroll.maximum());
}

TEST_F(ProgressHcdDialog, ASelectionInTheLogIsDroppedBeforeTheNextLine) {
    CProgressHcdDlg dialog;
    dialog.AddResult(u"A.CNT"_qs, true);
    // textCursor() hands out a copy, so the selection takes effect only once it is set back.
    // Positions 0 to 5 cover "File:", which is why the first line is expected to read "A.CNT ---
    // Success" afterwards, while the second line is whole.
    QTextCursor selection = dialog.Log().textCursor();
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    dialog.Log().setTextCursor(selection);
    dialog.ClearLogSelection();
    dialog.AddResult(u"B.CNT"_qs, true);
    EXPECT_EQ(dialog.Log().toPlainText(), u"A.CNT --- Success\nFile:B.CNT --- Success\n"_qs);
}

TEST_F(ProgressHcdDialog, EachCallbackMovesItsOwnDialog) {
    CProgressHcdDlg first;
    auto second = std::make_unique<CProgressHcdDlg>();
    ASSERT_NE(first.Callback(), nullptr);
    // The callback receives a number and nothing that names a dialog, so two living dialogs need
    // two different functions.
    ASSERT_NE(first.Callback(), second->Callback());
    first.Callback()(30);
    second->Callback()(70);
    EXPECT_EQ(first.Bar().value(), 30);
    EXPECT_EQ(second->Bar().value(), 70);
    // The pointer is copied out while the dialog still exists, as a conversion might hold it
    // longer than the dialog lives. After the reset the call with 90 must reach neither the
    // deleted dialog nor the first one, which stays at 30.
    const ProgressCallback gone = second->Callback();
    second.reset();
    gone(90);
    EXPECT_EQ(first.Bar().value(), 30) << "a released slot calls no one";
}

TEST(ProgressTrampolineSlots, AllSlotsTakenGivesNoCallback) {
    int calls = 0;
    std::vector<std::unique_ptr<ProgressTrampoline>> taken;
    // The loop takes kSlots slots at once, so it passes only while no other trampoline in the
    // process holds one. The unique_ptrs keep each trampoline at its address when the vector
    // grows.
    for (int slot = 0; slot < ProgressTrampoline::kSlots; ++slot) {
        taken.push_back(std::make_unique<ProgressTrampoline>([&calls](int) { ++calls; }));
        ASSERT_NE(taken.back()->Callback(), nullptr) << slot;
    }
    // Construction with no slot left still succeeds; a caller learns of it from the null callback
    // and has to check for that.
    EXPECT_EQ(ProgressTrampoline([](int) {}).Callback(), nullptr);
    const ProgressCallback last = taken.back()->Callback();
    // Destroying the last trampoline frees the one slot there is, so the next trampoline must
    // receive the very same function.
    taken.pop_back();
    const ProgressTrampoline again([](int) {});
    EXPECT_EQ(again.Callback(), last) << "a freed slot is taken again";
    // Building the trampolines called nothing, so this single call takes the count from 0 to 1 and
    // shows that reusing one slot left the others bound to their own targets.
    taken.front()->Callback()(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProgressHcdDialog, EscapeHidesOkDeletesAndTheNextRunStartsAfresh) {
    QMainWindow main;
    main.show();
    HcdConversionRunner runner(&main);
    const auto convert = [](const QString&, ProgressCallback progress) {
        progress(50);
        return true;
    };
    EXPECT_EQ(runner.Run({u"A.CNT"_qs}, convert), 1);
    CProgressHcdDlg* shown = runner.Dialog();
    ASSERT_NE(shown, nullptr);
    // A QPointer turns null when its object is deleted, so the deletion can be checked below
    // without touching `shown`.
    const QPointer<CProgressHcdDlg> watched = shown;
    EXPECT_TRUE(shown->isVisible());
    // The conversion reported 50 and no more; the run itself brings the bar to 100.
    EXPECT_EQ(shown->Bar().value(), 100);
    shown->reject();
    EXPECT_FALSE(shown->isVisible());
    runner.Run({u"B.CNT"_qs}, convert);
    EXPECT_EQ(runner.Dialog(), shown) << "a hidden dialog is shown again";
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->Log().toPlainText().count(u'\n'), 2) << "keeping its log";
    // The runner gives up its pointer at the click, so the next Run has to create a dialog.
    shown->OkButton().click();
    EXPECT_EQ(runner.Dialog(), nullptr);
    // An object released by deleteLater waits for an event loop, and none is running here, so
    // those events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "Ok deletes the dialog";
    runner.Run({u"C.CNT"_qs}, convert);
    CProgressHcdDlg* next = runner.Dialog();
    ASSERT_NE(next, nullptr);
    // The log is compared rather than the address, since a new dialog may be placed where the
    // deleted one was.
    EXPECT_EQ(next->Log().toPlainText(), u"File:C.CNT --- Success\n"_qs);
}

// A missing dialog counts as non-modal, so the test below fails on its expectation instead of
// reading through a null pointer.
Qt::WindowModality ModalityOf(const CProgressHcdDlg* dialog) {
    return dialog == nullptr ? Qt::NonModal : dialog->windowModality();
}

TEST_F(ProgressHcdDialog, WhileFilesConvertTheMainWindowTakesNoInputAndClosesAfterTheFile) {
    QMainWindow main;
    auto* button = new QPushButton(u"Close"_qs);
    main.setCentralWidget(button);
    main.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    HcdConversionRunner runner(&main);
    std::vector<QString> converted;
    bool modal = false;
    bool openDuringFile = false;
    const auto convert = [&](const QString& file, ProgressCallback progress) {
        converted.push_back(file);
        modal = ModalityOf(runner.Dialog()) == Qt::WindowModal;
        const QPoint middle = button->rect().center();
        // The events are posted, not sent, so they wait in the queue, which owns them, as a user's
        // input would during a conversion. Press and release are both needed, because a button
        // emits clicked on the release.
        QCoreApplication::postEvent(
            button, new QMouseEvent(QEvent::MouseButtonPress, middle, button->mapToGlobal(middle),
                                    Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            button, new QMouseEvent(QEvent::MouseButtonRelease, middle, button->mapToGlobal(middle),
                                    Qt::LeftButton, Qt::NoButton, {}));
        QCoreApplication::postEvent(&main, new QCloseEvent);
        progress(50);
        // Read after the progress call, so a close carried out during that call would show here as
        // false.
        openDuringFile = main.isVisible();
        return true;
    };
    // The close request ends the run after A.CNT, so one file is counted out of two.
    EXPECT_EQ(runner.Run({u"A.CNT"_qs, u"B.CNT"_qs}, convert), 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(clicks, 0) << "the click never reached the main window";
    EXPECT_TRUE(openDuringFile) << "the close waited for the file";
    EXPECT_EQ(converted, std::vector<QString>{u"A.CNT"_qs}) << "the files after it are left";
    EXPECT_TRUE(main.isVisible()) << "the run returns before the close";
    // The close is still pending when Run returns; the window disappears only when events are next
    // handled.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.isVisible()) << "the close was carried out";
    const CProgressHcdDlg* after = runner.Dialog();
    ASSERT_NE(after, nullptr);
    // With the run over, the dialog stays open, no longer modal and with Ok enabled, so that its
    // results can be read and dismissed.
    EXPECT_EQ(after->windowModality(), Qt::NonModal);
    EXPECT_TRUE(after->OkButton().isEnabled());
}

TEST_F(ProgressHcdDialog, ABoxThatAConversionOpensTakesItsAnswer) {
    QMainWindow main;
    main.show();
    HcdConversionRunner runner(&main);
    std::vector<int> answers;
    const auto convert = [&](const QString&, ProgressCallback) {
        QMessageBox box(QMessageBox::Information, {}, u"open file err.[-1]"_qs, QMessageBox::Ok);
        // exec() blocks, so the key is posted from a timer that fires inside the box's own event
        // loop. Naming the box as context cancels the timer if the box is gone first.
        QTimer::singleShot(0, &box, [&box] {
            QCoreApplication::postEvent(
                &box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        // Ends a box that the key never reached, unanswered.
        QTimer::singleShot(3000, &box, &QWidget::hide);
        answers.push_back(box.exec());
        return false;
    };
    // Run counts the files it went through, not the successes: both conversions return false and
    // the result is still 2.
    EXPECT_EQ(runner.Run({u"A.000"_qs, u"B.000"_qs}, convert), 2);
    EXPECT_EQ(answers, (std::vector<int>{QMessageBox::Ok, QMessageBox::Ok}));
}

// Counts the quit requests that reach the application, and keeps them from
// closing the test's windows.
class QuitCounter final : public QObject {
public:
    int quits = 0;

protected:
    // Installed on the application, the filter sees events of other objects too, so it holds back
    // Quit and lets the rest through.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};

TEST_F(ProgressHcdDialog, AQuitRequestIsKeptUntilTheFileEnds) {
    QMainWindow main;
    main.show();
    QuitCounter counter;
    qApp->installEventFilter(&counter);
    HcdConversionRunner runner(&main);
    // -1 tells a conversion that never ran from one that saw no quit request.
    int quitsDuringFile = -1;
    const auto convert = [&](const QString&, ProgressCallback progress) {
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        progress(50);
        quitsDuringFile = counter.quits;
        return false;
    };
    // The count is 1 although the conversion failed, and B.CNT is left because a quit was
    // requested.
    EXPECT_EQ(runner.Run({u"A.CNT"_qs, u"B.CNT"_qs}, convert), 1);
    EXPECT_EQ(quitsDuringFile, 0);
    // Delivers just the Quit events waiting for the application, which takes the counter from 0 to
    // 1.
    QCoreApplication::sendPostedEvents(qApp, QEvent::Quit);
    EXPECT_EQ(counter.quits, 1) << "the request is made again once the file ended";
    qApp->removeEventFilter(&counter);
}

// GoogleTest skips names that begin with DISABLED_ unless told otherwise. This one compares no
// pictures; it writes them for a person to look at.
TEST_F(ProgressHcdDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // Each round stops the manager started by the fixture or the round before and starts one
        // anew, which leaves one running for the fixture's destructor.
        CLanguageHelper::StopLanguageManager();
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CProgressHcdDlg dialog;
        dialog.show();
        dialog.SetFileName(u"SWATCH.CNT"_qs);
        dialog.SetPos(60);
        dialog.AddResult(u"A.CNT"_qs, true);
        dialog.AddResult(u"B.CNT"_qs, false);
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-progress-hcd.png"_qs.arg(language));
    }
}

}  // namespace
