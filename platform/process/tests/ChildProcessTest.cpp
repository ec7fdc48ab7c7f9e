/*
 * Runs ChildProcess against real children: shell scripts, programs that cannot be started and a
 * child that sleeps until it is killed. Most tests start a child and pass it to runToEnd(), which
 * spins an event loop, gathers the lines and returns when the ended signal comes. The child is
 * started before runToEnd() connects, so the tests also rely on start() not emitting its signals
 * at once: one sent from inside it would be missed.
 */
#include "platform/process/ChildProcess.h"

#include "tests/support/ChildScript.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using platform::ChildEnd;
using platform::ChildProcess;

// `end` has no value until the ended signal has come, which tells a run that timed out from one
// that finished.
struct ChildRun {
    std::optional<ChildEnd> end;
    QStringList lines;
};

// Runs the event loop until the child has ended, handing every line to
// `onLine` as well. A child that never ends fails the test instead of hanging.
ChildRun runToEnd(ChildProcess& child, const std::function<void(const QString&)>& onLine = {}) {
    ChildRun run;
    QEventLoop loop;
    // The loop is the context object of both connections, so they end with it on return and the
    // lambdas cannot touch `run` afterwards, though the child lives on.
    QObject::connect(&child, &ChildProcess::errorLine, &loop, [&](const QString& line) {
        run.lines << line;
        if (onLine) {
            onLine(line);
        }
    });
    QObject::connect(&child, &ChildProcess::ended, &loop, [&](const ChildEnd& end) {
        run.end = end;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // ASSERT_TRUE needs a function that returns void, so callers check `end` again before they
    // dereference it.
    EXPECT_TRUE(run.end) << "the child did not end";
    return run;
}

ChildRun runScript(const QByteArray& body, const QStringList& arguments = {},
                   const QProcessEnvironment& environment =
                       QProcessEnvironment(QProcessEnvironment::InheritFromParent)) {
    ChildProcess child;
    child.start(vektest::writeChildScript(body), arguments, environment);
    return runToEnd(child);
}

// The second case mixes the streams: "ignored" goes to standard output and must not show up, the
// CR LF is dropped, and "no end" must be reported although no line end follows it. In the last
// case the shell kills itself, which counts as Crashed with exit code -1; Killed is kept for a
// child ended through kill().
TEST(ChildProcess, ReportsHowTheChildEndedAndEveryLineOfItsStandardError) {
    const struct {
        const char* name;
        QByteArray body;
        ChildEnd::Kind kind;
        int exitCode;
        QStringList lines{};
    } cases[] = {
        {.name = "a silent success",
         .body = "exit 0",
         .kind = ChildEnd::Kind::Exited,
         .exitCode = 0},
        {.name = "a failure with lines, the last without its end",
         .body = "echo first >&2\necho ignored\nprintf '第二行\\r\\n' >&2\n"
                 "printf 'no end' >&2\nexit 3",
         .kind = ChildEnd::Kind::Exited,
         .exitCode = 3,
         .lines = {u"first"_qs, u"第二行"_qs, u"no end"_qs}},
        {.name = "a crash", .body = "kill -9 $$", .kind = ChildEnd::Kind::Crashed, .exitCode = -1},
    };
    for (const auto& c : cases) {
        const ChildRun run = runScript(c.body);
        ASSERT_TRUE(run.end) << c.name;
        EXPECT_EQ(run.end->kind, c.kind) << c.name;
        EXPECT_EQ(run.end->exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.lines, c.lines) << c.name;
    }
}

// The script prints each argument on a line of its own, and the quotes around "$@" stop the script
// itself from splitting them. The empty argument must come back as an empty line.
TEST(ChildProcess, PassesEveryArgumentAsOneWordThatNoShellReads) {
    const QStringList arguments = {u"two  blanks here"_qs, u"中文 参数"_qs, QString(),
                                   u"$HOME;echo x|cat"_qs, u"\"FILE=/a b/样本.BMP\""_qs};
    const ChildRun run =
        runScript("for word in \"$@\"; do printf '%s\\n' \"$word\" >&2; done", arguments);
    EXPECT_EQ(run.lines, arguments);
}

TEST(ChildProcess, RunsInTheEnvironmentGiven) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable goes into the copy and not into the test's own environment, so the child sees
    // this value through the argument of start().
    environment.insert(u"VEK_CHILD_PROBE"_qs, u"值 1"_qs);
    const ChildRun run = runScript("printf '%s\\n' \"$VEK_CHILD_PROBE\" >&2", {}, environment);
    EXPECT_EQ(run.lines, QStringList{u"值 1"_qs});
}

// Covers a path that names nothing, a file that is not an executable program, and the bare name
// "sh", which must fail instead of being looked up in PATH.
TEST(ChildProcess, AProgramThatCannotRunFailsToStart) {
    const QString notExecutable = vektest::scratchFolder() + u"plain.txt"_qs;
    vektest::writeFile(notExecutable, "exit 0\n");
    const QString programs[] = {vektest::scratchFolder() + u"missing"_qs, notExecutable, u"sh"_qs};
    for (const QString& program : programs) {
        ChildProcess child;
        child.start(program, {});
        const ChildRun run = runToEnd(child);
        ASSERT_TRUE(run.end) << program.toStdString();
        EXPECT_EQ(run.end->kind, ChildEnd::Kind::FailedToStart) << program.toStdString();
        EXPECT_FALSE(run.end->reason.isEmpty()) << program.toStdString();
    }
}

TEST(ChildProcess, KillEndsTheChildAndItIsReaped) {
    const QString pidFile = vektest::scratchFolder() + u"pid"_qs;
    ChildProcess child;
    child.start(vektest::writeSleepingChild(pidFile), {});
    // Killing on the first line, not right after start(), makes sure that the script is already
    // running.
    const ChildRun run = runToEnd(child, [&](const QString&) { child.kill(); });

    ASSERT_TRUE(run.end);
    EXPECT_EQ(run.end->kind, ChildEnd::Kind::Killed);
    EXPECT_FALSE(child.isRunning());
    const std::optional<pid_t> pid = vektest::writtenPid(pidFile);
    ASSERT_TRUE(pid);
    EXPECT_TRUE(vektest::processGone(*pid));
}

TEST(ChildProcess, DestroyingTheObjectKillsAndReapsARunningChild) {
    const QString pidFile = vektest::scratchFolder() + u"pid"_qs;
    auto child = std::make_unique<ChildProcess>();
    bool ended = false;
    QObject::connect(child.get(), &ChildProcess::ended, [&] { ended = true; });
    child->start(vektest::writeSleepingChild(pidFile), {});
    QEventLoop loop;
    QObject::connect(child.get(), &ChildProcess::errorLine, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();

    // The pid is read while the child still exists, so that the check after reset() has a process
    // to look for.
    const std::optional<pid_t> pid = vektest::writtenPid(pidFile);
    ASSERT_TRUE(pid);
    child.reset();
    EXPECT_TRUE(vektest::processGone(*pid));
    // Destroying the object must end the child without emitting ended.
    EXPECT_FALSE(ended);
}

}  // namespace
