/*
 * Checks the two ways of reporting progress, the window and the text stream, and the loading of
 * the module that makes the windows. The window's tests replace its clock, so an interval passes
 * only when a test moves the time. A report then either goes straight to the bar and label, or
 * waits as the latest value until a later report is due or the event loop runs. The stream has no
 * clock and writes a line when the percent or the phase changes.
 */
#include "cntcompiler/ProgramWindows.h"
#include "cntcompiler/windows/CompileProgressDlg.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

using pellok::CCompileProgressDlg;
using pellok::StreamProgress;
using std::chrono::milliseconds;

namespace {

// The dialog has more than one label, so the object name is needed to reach the progress line.
QString TextOf(const CCompileProgressDlg& dialog) {
    return dialog.findChild<QLabel*>("progressText")->text();
}

int BarOf(const CCompileProgressDlg& dialog) {
    return dialog.findChild<QProgressBar*>()->value();
}

TEST(CompileProgressDlg, StartsEmptyAndModeless) {
    CCompileProgressDlg dialog(true);
    EXPECT_EQ(dialog.parent(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->maximum(), 100);
    EXPECT_EQ(BarOf(dialog), 0);
    EXPECT_EQ(TextOf(dialog), "0");
    bool hasGroupLabel = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        hasGroupLabel = hasGroupLabel || label->text() == "进度";
    }
    EXPECT_TRUE(hasGroupLabel);

    // The second call must leave the window shown and modeless just as the first did.
    dialog.Create();
    dialog.Create();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
}

// A shown progress window on a clock that moves only when told to.
class PacedWindow : public ::testing::Test {
protected:
    void SetUp() override { dialog.Create(); }

    // The bar's value and the text line, as the window shows them.
    std::string Shown() const {
        return std::to_string(BarOf(dialog)) + ' ' + TextOf(dialog).toStdString();
    }

    // The same report as many times as the window's pacer asks before it
    // looks at the clock again.
    void TellUntilTheClockIsRead(int value, int percent, int checking) {
        // After an update the pacer's count stands at ClockStride, 16: fifteen reports are turned
        // down without a look at the clock, and the sixteenth reads it.
        for (int i = 0; i < pellok::UpdatePacer::ClockStride; ++i) {
            dialog.SetProgress(value, percent, checking);
        }
    }

    // Declared before the dialog, whose clock reads it through this, so it is built first and
    // destroyed last.
    std::chrono::steady_clock::time_point now;
    CCompileProgressDlg dialog{true, [this] { return now; }};
};

TEST_F(PacedWindow, CompileAndCheckTexts) {
    // The first report is shown at once, since the pacer has no earlier update to measure from.
    dialog.SetProgress(12, 40, 0);
    EXPECT_EQ(Shown(), "40 正在编译....40,12");
    now += CCompileProgressDlg::UpdateInterval;
    TellUntilTheClockIsRead(3, 75, 1);
    EXPECT_EQ(Shown(), "75 撞针检测....75");
}

TEST_F(PacedWindow, ShowsAValueAtMostOncePerIntervalAndTheEndAtOnce) {
    dialog.SetProgress(1, 0, 0);
    dialog.SetProgress(2, 0, 0);
    now += CCompileProgressDlg::UpdateInterval - milliseconds(1);
    // The report of 2 already used one question, so the clock is read at the fifteenth of these,
    // at 39 ms of 40: still too early, and the count starts afresh.
    TellUntilTheClockIsRead(3, 1, 0);
    EXPECT_EQ(Shown(), "0 正在编译....0,1");

    now += milliseconds(1);
    // Again the fifteenth report reads the clock, now at exactly 40 ms, which is enough. The
    // sixteenth is held back, but carries the same values.
    TellUntilTheClockIsRead(4, 1, 0);
    EXPECT_EQ(Shown(), "1 正在编译....1,4");
    TellUntilTheClockIsRead(5, 99, 0);
    EXPECT_EQ(Shown(), "1 正在编译....1,4");
    // 100 percent skips the pacer, so the end shows although no time has passed since the last
    // update.
    dialog.SetProgress(6, 100, 0);
    EXPECT_EQ(Shown(), "100 正在编译....100,6");
}

// The window is told of every row: it must not read the clock for each.
TEST(CompileProgressDlg, ReadsTheClockOncePerStrideOfRows) {
    int reads = 0;
    CCompileProgressDlg dialog(false, [&reads] {
        ++reads;
        return std::chrono::steady_clock::time_point{};
    });
    // 1600 rows: the first is shown without asking the time, but noting the update reads the clock
    // once. The other 1599 questions read it 99 times, which makes 100, inside the limits of 99
    // and 101.
    constexpr int Rows = 100 * pellok::UpdatePacer::ClockStride;
    for (int row = 1; row <= Rows; ++row) {
        // The percent stops at 99, because a report of 100 would be shown at once and read the
        // clock outside the stride.
        dialog.SetProgress(row, row * 99 / Rows, 0);
    }
    EXPECT_LE(reads, Rows / pellok::UpdatePacer::ClockStride + 1);
    EXPECT_GE(reads, Rows / pellok::UpdatePacer::ClockStride - 1);
}

TEST_F(PacedWindow, AHeldBackValueShowsWhenTheEventLoopRuns) {
    dialog.SetProgress(1, 0, 0);
    dialog.SetProgress(700, 42, 0);
    EXPECT_EQ(Shown(), "0 正在编译....0,1");
    // Runs the zero-length timer started by the held-back report, which shows the latest values,
    // 700 and 42.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "42 正在编译....42,700");

    // That showing starts a new interval.
    now += CCompileProgressDlg::UpdateInterval - milliseconds(1);
    TellUntilTheClockIsRead(701, 43, 0);
    EXPECT_EQ(Shown(), "42 正在编译....42,700");
}

TEST(StreamProgress, OneLinePerPercentOrPhaseChange) {
    std::ostringstream out;
    StreamProgress progress(out, true);
    progress.Create();
    progress.SetProgress(1, 0, 0);
    progress.SetProgress(2, 0, 0);
    progress.SetProgress(3, 1, 0);
    progress.SetProgress(4, 1, 0);
    // The percent is still 1, but the change from compiling to checking is enough for a new line.
    progress.SetProgress(1, 1, 1);
    progress.SetProgress(2, 1, 1);
    progress.SetProgress(3, 2, 1);
    EXPECT_EQ(out.str(),
              "正在编译....0,1\n"
              "正在编译....1,3\n"
              "撞针检测....1\n"
              "撞针检测....2\n");
}

TEST(StreamProgress, SpeaksEnglishWhenAskedTo) {
    std::ostringstream out;
    StreamProgress progress(out, false);
    progress.SetProgress(3, 1, 0);
    progress.SetProgress(1, 50, 1);
    EXPECT_EQ(out.str(),
              "Compiling....1,3\n"
              "Needle check....50\n");
    EXPECT_EQ(pellok::ProgressText(7, 100, 0, false), u"Compiling....100,7"_qs);
}

// The module beside the program makes the windows of a run that shows them.
TEST(ProgramWindows, TheModuleBesideTheProgramMakesTheWindows) {
    QString failure;
    pellok::ProgramWindows* windows =
        pellok::LoadProgramWindows(QStringLiteral(VEK_PROGRAM_FOLDER), failure);
    // Stops here on failure, since the next lines use the pointer.
    ASSERT_NE(windows, nullptr) << failure.toStdString();
    EXPECT_NE(dynamic_cast<QDialog*>(windows->MakeProgress(true).get()), nullptr);
    EXPECT_NE(windows->MakeMessages(), nullptr);
}

TEST(ProgramWindows, AMissingModuleIsRefusedWithItsReason) {
    QString failure;
    // The scratch folder stands in for a program folder without the module: the answer is null,
    // and the reason must name the module.
    EXPECT_EQ(pellok::LoadProgramWindows(vektest::scratchFolder(), failure), nullptr);
    EXPECT_TRUE(failure.contains(QString::fromLatin1(pellok::kWindowsModule)))
        << failure.toStdString();
}

}  // namespace
