/*
 * Checks the run of the external compile program and the parsing of its progress lines. Shell
 * scripts play the program: they write progress and messages to stderr, and RunCompileProgram
 * shows the progress in a modal view and hands back the other lines with the way the run ended.
 * The call returns only when the run is over, so a test that wants to act on the view sets up a
 * timer beforehand, which fires in the event loop of the run.
 */
#include "flatmachine/compile/CompileProgramRun.h"
#include "flatmachine/compile/CompileProgressLine.h"
#include "flatmachine/compile/CompileProgressView.h"
#include "language/LanguageHelper.h"

#include "tests/support/ChildScript.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using velmar::CompileRunOutcome;
using End = CompileRunOutcome::End;

// A compile line needs two numbers with a comma between them and gives the first, so "42,700" is
// 42 percent; a needle check line takes a single number. The percentage must lie in 0 to 100 and
// the whole line must fit, so a blank before the number or an x after it yields nothing.
// 99999999999 does not fit in a 32-bit int and has to be turned down, not wrapped.
TEST(CompileProgressPercent, ReadsOnlyTheCompileProgramsProgressLines) {
    const struct {
        const char16_t* line;
        std::optional<int> percent;
    } cases[] = {
        {u"正在编译....0,1", 0},
        {u"正在编译....42,700", 42},
        {u"正在编译....100,6", 100},
        {u"撞针检测....7", 7},
        {u"撞针检测....100", 100},
        {u"Compiling....42,700", 42},
        {u"Needle check....7", 7},
        {u"正在编译....101,6", std::nullopt},
        {u"正在编译....42", std::nullopt},
        {u"正在编译....42,", std::nullopt},
        {u"正在编译....,3", std::nullopt},
        {u"正在编译....-1,3", std::nullopt},
        {u"正在编译.... 4,3", std::nullopt},
        {u"正在编译....4,3x", std::nullopt},
        {u"正在编译....99999999999,3", std::nullopt},
        {u"撞针检测....", std::nullopt},
        {u"撞针检测....5,1", std::nullopt},
        {u"Compiling....5", std::nullopt},
        {u"第12行: 纱嘴错误", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(velmar::CompileProgressPercent(line), c.percent) << line.toStdString();
    }
}

// Calls `act` on the progress view from the event loop that the run keeps
// going, every few milliseconds until it answers true.
class WhileViewShows {
public:
    // Must be constructed before the run starts, because the run blocks the test until the program
    // has ended.
    explicit WhileViewShows(std::function<bool(velmar::CompileProgressView&)> act) {
        // The slot captures this, which is sound because the connection ends with m_timer, a
        // member of the same object.
        QObject::connect(&m_timer, &QTimer::timeout, [this, act = std::move(act)] {
            // No modal widget, or one of another class, gives null here, and the timer simply
            // tries again 5 ms later.
            auto* view =
                qobject_cast<velmar::CompileProgressView*>(QApplication::activeModalWidget());
            if (view != nullptr && act(*view)) {
                m_timer.stop();
            }
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

CompileRunOutcome RunScript(const QByteArray& body) {
    return velmar::RunCompileProgram(nullptr, vektest::writeChildScript(body), {},
                                     QProcessEnvironment::systemEnvironment());
}

TEST(RunCompileProgram, TellsTheEndAndTheMessagesWithoutTheProgressLines) {
    // Mixes both kinds of progress line with two messages. One printf writes two lines at once, so
    // the output has to be split at line ends and not by write.
    const QByteArray report =
        "printf '正在编译....0,1\\n' >&2\n"
        "echo 'Message one' >&2\n"
        "printf '正在编译....50,12\\n撞针检测....100\\n' >&2\n"
        "echo '第二条消息' >&2\n";
    const QStringList messages = {u"Message one"_qs, u"第二条消息"_qs};
    // The three runs print the same report and differ in how they end. The shell that kills itself
    // leaves no exit code, which is told as -1, and counts as failed just like exit 3.
    const struct {
        const char* name;
        QByteArray body;
        End end;
        int exitCode;
    } cases[] = {
        {.name = "compiled", .body = report + "exit 0", .end = End::Compiled, .exitCode = 0},
        {.name = "failed", .body = report + "exit 3", .end = End::Failed, .exitCode = 3},
        {.name = "crashed", .body = report + "kill -9 $$", .end = End::Failed, .exitCode = -1},
    };
    for (const auto& c : cases) {
        const CompileRunOutcome outcome = RunScript(c.body);
        EXPECT_EQ(outcome.end, c.end) << c.name;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(outcome.messages, messages) << c.name;
        EXPECT_TRUE(outcome.startError.isEmpty()) << c.name;
    }
    // The view must be gone once the call returns, and reporting a failure is left to the caller:
    // no box was shown.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST(RunCompileProgram, TheViewFollowsTheProgressWhileTheEventLoopRuns) {
    // The child waits for a file that only the test's timer writes.
    const QString go = vektest::scratchFolder() + u"go"_qs;
    // Polls 600 times with 0.05 s between, about 30 s in all, then exits with 9. If the view never
    // reaches 37, the test ends as a failed run instead of hanging.
    const QByteArray body =
        "printf '正在编译....37,5\\n' >&2\nfor i in $(seq 600); do\n"
        "  [ -e '" +
        QFile::encodeName(go) +
        "' ] && exit 0\n"
        "  sleep 0.05\ndone\nexit 9";
    QString title;
    WhileViewShows released([&](velmar::CompileProgressView& view) {
        // Taken before the progress is checked, so the title is known even if the value never
        // arrives.
        title = view.windowTitle();
        if (view.findChild<QProgressBar*>()->value() != 37) {
            return false;
        }
        EXPECT_EQ(view.findChild<QLabel*>()->text(), u"正在编译....37,5"_qs);
        // Writing the file lets the child exit with 0, and answering true stops the timer.
        vektest::writeFile(go, {});
        return true;
    });

    const CompileRunOutcome outcome = RunScript(body);
    EXPECT_EQ(outcome.end, End::Compiled);
    EXPECT_TRUE(outcome.messages.isEmpty());
    EXPECT_EQ(title, CLanguageHelper::GetLangString(u"Compile Action"_qs));
}

TEST(RunCompileProgram, CancelKillsTheProgramAndItIsGoneOnReturn) {
    const QString pidFile = vektest::scratchFolder() + u"pid"_qs;
    WhileViewShows cancelled([&](velmar::CompileProgressView& view) {
        // Cancelling waits until the child has written its pid. Otherwise the click could come
        // before the script runs, and there would be no pid to check afterwards.
        if (!vektest::writtenPid(pidFile)) {
            return false;
        }
        view.findChild<QPushButton*>(u"cancelButton"_qs)->click();
        return true;
    });

    const CompileRunOutcome outcome =
        velmar::RunCompileProgram(nullptr, vektest::writeSleepingChild(pidFile), {},
                                  QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(outcome.end, End::Cancelled);
    const std::optional<pid_t> pid = vektest::writtenPid(pidFile);
    ASSERT_TRUE(pid);
    // Checked right after the return, with no waiting: the run must not come back while the killed
    // child still exists.
    EXPECT_TRUE(vektest::processGone(*pid));
}

TEST(RunCompileProgram, AMissingProgramIsNotStartedAndSaysWhy) {
    // Nothing exists at this path, so the start itself fails. The reason comes back in startError
    // and not in a box.
    const CompileRunOutcome outcome =
        velmar::RunCompileProgram(nullptr, vektest::scratchFolder() + u"pellok3"_qs, {},
                                  QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(outcome.end, End::NotStarted);
    EXPECT_FALSE(outcome.startError.isEmpty());
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

}  // namespace
