/*
 * Starts the real editor program as child processes and checks how a second start, a crash and a
 * close request behave when they share one settings store. The fixture gives the children an
 * environment made of scratch folders, and the tests compute the same socket name from those
 * folders to reach the running editor from outside. A test first starts m_first and waits in
 * firstListens(), because a second start or a close request sent earlier would find nobody
 * listening. What the first editor received is read from its journal file.
 */
#include "platform/folders/FolderRules.h"
#include "platform/process/SingleInstance.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace tarvex {
namespace {

// Two real editors on one settings store of their own.
class SecondStartTest : public testing::Test {
protected:
    // m_environment begins as a copy of the system environment, so the child still finds its
    // libraries, and the entries below replace the ones that would lead to the user's own
    // settings. The offscreen platform lets the editor run without a display.
    SecondStartTest()
        : m_config(vektest::scratchFolder()),
          m_state(vektest::scratchFolder()),
          m_runtime(vektest::scratchFolder()) {
        m_environment.insert(u"VEK_CONFIG_DIR"_qs, m_config);
        m_environment.insert(u"VEK_DATA_DIR"_qs, vektest::scratchFolder());
        m_environment.insert(u"XDG_STATE_HOME"_qs, m_state);
        m_environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        // The socket lands in the test's folder, removed with it.
        m_environment.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime);
    }

    ~SecondStartTest() override {
        // The editor under test is the test's own child: it ends it.
        m_first.kill();
        m_first.waitForFinished();
    }

    // The working directory matters: a relative argument such as "pattern.vek" resolves to m_state
    // + "pattern.vek", which the hand-over test expects. A failed ASSERT here leaves this helper
    // but not the calling test.
    void start(QProcess& editor, const QStringList& arguments) {
        editor.setProcessEnvironment(m_environment);
        editor.setWorkingDirectory(m_state);
        editor.start(QStringLiteral(VEK_TARVEX), arguments);
        ASSERT_TRUE(editor.waitForStarted());
    }

    // Waits until the first editor listens for later starts.
    bool firstListens() {
        // Built from the same two folders the child gets through its environment; a different
        // spelling of the settings folder could give another name and the probe would wait in
        // vain.
        const QString name =
            platform::SingleInstance::socketName(platform::withSeparator(m_config), m_runtime);
        // An attempt waits up to 50 ms for the connection and then sleeps 50 ms, so 200 attempts
        // give the editor between 10 and 20 seconds.
        for (int attempt = 0; attempt < 200; ++attempt) {
            QLocalSocket probe;
            probe.connectToServer(name);
            if (probe.waitForConnected(50)) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    QString journal() const {
        return QString::fromUtf8(vektest::readFile(m_state + u"Morvalt VEK/journal.log"_qs));
    }

    QString m_config;
    QString m_state;
    QString m_runtime;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_first;
};

TEST_F(SecondStartTest, HandsItsFilesToTheRunningEditorAndEnds) {
    start(m_first, {});
    ASSERT_TRUE(firstListens());

    QProcess second;
    start(second, {u"pattern.vek"_qs});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The first editor got the file by its full path and still runs.
    const QString expected = m_state + u"pattern.vek"_qs;
    // The second editor can end before the first has written its journal, so the file is read
    // again for up to 100 × 50 ms = 5 seconds.
    for (int attempt = 0; attempt < 100 && !journal().contains(expected); ++attempt) {
        QThread::msleep(50);
    }
    EXPECT_TRUE(journal().contains(expected)) << journal().toStdString();
    EXPECT_EQ(m_first.state(), QProcess::Running);
}

TEST_F(SecondStartTest, ASocketLeftByACrashedEditorDoesNotStopTheNextStart) {
    start(m_first, {});
    ASSERT_TRUE(firstListens());
    // kill() gives the editor no chance to remove its socket. Waiting for the end is needed before
    // the same QProcess object can be started again.
    m_first.kill();
    ASSERT_TRUE(m_first.waitForFinished());

    start(m_first, {});
    EXPECT_TRUE(firstListens());
    EXPECT_EQ(m_first.state(), QProcess::Running);
}

TEST_F(SecondStartTest, TheUpdatersCloseRequestEndsAnEditorWithNothingToSave) {
    start(m_first, {});
    ASSERT_TRUE(firstListens());
    const QString name =
        platform::SingleInstance::socketName(platform::withSeparator(m_config), m_runtime);
    ASSERT_TRUE(platform::SingleInstance::requestClose(name));
    // The editor has to end by itself here; the exit code 0 tells a regular end from a kill.
    ASSERT_TRUE(m_first.waitForFinished(20000));
    EXPECT_EQ(m_first.exitCode(), 0);
    EXPECT_FALSE(platform::SingleInstance::isListening(name));
}

TEST(SingleInstance, EachSettingsStoreHasItsOwnName) {
    EXPECT_NE(platform::SingleInstance::socketName(u"/home/a/.config/Morvalt VEK/"_qs, {}),
              platform::SingleInstance::socketName(u"/home/b/.config/Morvalt VEK/"_qs, {}));
    EXPECT_EQ(platform::SingleInstance::socketName(u"/x/"_qs, {}),
              platform::SingleInstance::socketName(u"/x/"_qs, {}));
    EXPECT_TRUE(platform::SingleInstance::socketName(u"/x/"_qs, u"/run/user/1000"_qs)
                    .startsWith(u"/run/user/1000/tarvex-"_qs));
}

}  // namespace
}  // namespace tarvex
