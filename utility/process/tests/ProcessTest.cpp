/*
 * Runs KillProcess against real child processes, and DoEvent against posted events. A test with a
 * live child starts it with startChild, holds back until waitForExecutable sees the expected
 * program, calls KillProcess and then asks QProcess how the child ended. The wait reads /proc, so
 * the tests need Linux.
 */
#include "utility/process/DoEvent.h"
#include "utility/process/KillProcess.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A child that QProcess ends and reaps when it goes out of scope.
std::unique_ptr<QProcess> startChild(const QString& program, const QStringList& arguments) {
    auto child = std::make_unique<QProcess>();
    child->start(program, arguments);
    // ASSERT_TRUE does not compile in a function that returns a value, so a failed start is
    // recorded here and the child is returned all the same.
    EXPECT_TRUE(child->waitForStarted()) << program.toStdString();
    return child;
}

// Waits until the child runs `executable` (a shell may still be on its way to exec).
bool waitForExecutable(const QProcess& child, const QString& executable) {
    const QString link = QStringLiteral("/proc/%1/exe").arg(child.processId());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        // Until the shell's exec the link names the shell, and KillProcess, which compares
        // executable names, would refuse the child.
        if (QFileInfo(QFileInfo(link).symLinkTarget()).fileName() == executable) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// QProcess reports an end by a signal as CrashExit, so a child that returned by itself within the
// 2 seconds gives false.
bool endedBySignal(QProcess& child) {
    return child.waitForFinished(2000) && child.exitStatus() == QProcess::CrashExit;
}

// The full path, since QFile::copy below needs a file and does not search the PATH.
const QString Sleep = QStandardPaths::findExecutable(u"sleep"_qs);

}  // namespace

TEST(KillProcess, EndsAProcessOfThatProgram) {
    const auto child = startChild(Sleep, {u"30"_qs});
    ASSERT_TRUE(waitForExecutable(*child, u"sleep"_qs));
    EXPECT_TRUE(handykit::KillProcess(u"Sleep"_qs, child->processId()));
    EXPECT_TRUE(endedBySignal(*child));
}

TEST(KillProcess, AProgramNameMatchesItsExeFile) {
    const QString copy = vektest::scratchFolder() + u"napper.exe"_qs;
    // The copy keeps the permissions of the original, so it can be run. NAPPER then matches its
    // name only with ".exe" added and letter case ignored.
    ASSERT_TRUE(QFile::copy(Sleep, copy));
    const auto child = startChild(copy, {u"30"_qs});
    ASSERT_TRUE(waitForExecutable(*child, u"napper.exe"_qs));
    EXPECT_TRUE(handykit::KillProcess(u"NAPPER"_qs, child->processId()));
    EXPECT_TRUE(endedBySignal(*child));
}

TEST(KillProcess, RefusesAProcessOfAnotherProgram) {
    const auto child = startChild(Sleep, {u"30"_qs});
    ASSERT_TRUE(waitForExecutable(*child, u"sleep"_qs));
    EXPECT_FALSE(handykit::KillProcess(u"tarvex"_qs, child->processId()));
    // The start of the right name is not enough: the whole name has to match.
    EXPECT_FALSE(handykit::KillProcess(u"slee"_qs, child->processId()));
    EXPECT_FALSE(child->waitForFinished(200)) << "the child still runs";
    child->kill();
    child->waitForFinished();
}

TEST(KillProcess, KillsAProcessThatIgnoresTheRequestToEnd) {
    // An ignored signal stays ignored across exec, so the sleep that takes the shell's place
    // ignores SIGTERM too.
    const auto child = startChild(u"/bin/sh"_qs, {u"-c"_qs, u"trap '' TERM; exec sleep 30"_qs});
    ASSERT_TRUE(waitForExecutable(*child, u"sleep"_qs));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(handykit::KillProcess(u"sleep"_qs, child->processId()));
    // SIGKILL follows only after the 5000 ms allowed for SIGTERM; the bound leaves 100 ms of
    // slack.
    EXPECT_GE(timer.elapsed(), 4900) << "the request to end came first";
    EXPECT_TRUE(endedBySignal(*child));
}

TEST(KillProcess, NoSuchProcessIsGoneAlreadyAndGroupIdsAreRefused) {
    QProcess child;
    child.start(u"true"_qs);
    ASSERT_TRUE(child.waitForStarted());
    const qint64 id = child.processId();
    // This also reaps the child. Its id then names no process, which KillProcess counts as gone
    // and answers with true.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_TRUE(handykit::KillProcess(u"true"_qs, id));

    // The test program's own name is passed so that the refusal does not hang on a foreign name;
    // the ids themselves must be turned down.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const qint64 groupId : {qint64{0}, qint64{-1}, -QCoreApplication::applicationPid()}) {
        EXPECT_FALSE(handykit::KillProcess(self, groupId)) << groupId;
    }
}

TEST(DoEvent, DeliversThePendingEvents) {
    class Receiver : public QObject {
    public:
        int received = 0;
        bool event(QEvent* event) override {
            if (event->type() == QEvent::User) {
                ++received;
                return true;
            }
            return QObject::event(event);
        }
    } receiver;
    // A posted event waits in the queue, which owns it, until events are processed, so the count
    // is still 0 when DoEvent is called.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_EQ(handykit::DoEvent(), 0);
    EXPECT_EQ(receiver.received, 2);
}
