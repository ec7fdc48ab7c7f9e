// Fetches from a local HTTP server: what arrives, how a fetch that cannot
// get it ends, and that a file is replaced only by a whole download.
#include "app/tests/LocalHttpServer.h"
#include "platform/net/FetchSinks.h"
#include "platform/net/HttpFetch.h"
#include "settings/groups/UpdateServer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace tarvex {
namespace {

using vektest::LocalHttpServer;

// Waits for the fetch to end.
platform::FetchStatus run(platform::HttpFetch& fetch) {
    // The spy is connected before start(), so an end reported from within start() is recorded too.
    // In that case wait() must be skipped, since it would wait for a further signal.
    QSignalSpy ended(&fetch, &platform::HttpFetch::finished);
    fetch.start();
    if (ended.isEmpty() && !ended.wait(20000)) {
        ADD_FAILURE() << "the fetch did not end";
        // The helper has to return a value, so it cannot use ASSERT. Cancelled is a status that no
        // test here expects.
        return platform::FetchStatus::Cancelled;
    }
    EXPECT_EQ(ended.size(), 1);
    return ended.front().front().value<platform::FetchStatus>();
}

class UpdateDownload : public testing::Test {
protected:
    // m_temp is declared before m_oldTemp, so the scratch folder already exists when the body
    // points TMPDIR at it. From then on temporary files of the fetches land where temporaryFiles()
    // can count them.
    UpdateDownload() : m_oldTemp(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(m_temp));
    }
    ~UpdateDownload() override { qputenv("TMPDIR", m_oldTemp); }

    // A loopback address gives a plain http URL, which is what the local server speaks.
    QUrl url(const QString& name) const {
        return prefsmith::UpdateFileUrl(u"127.0.0.1"_qs, m_server.port(), name);
    }
    QStringList temporaryFiles() const {
        return QDir(m_temp).entryList(QDir::Files | QDir::Hidden);
    }

    LocalHttpServer m_server;
    const QString m_temp = vektest::scratchFolder();

private:
    QByteArray m_oldTemp;
};

TEST_F(UpdateDownload, TakesTheWholeBodyOrSaysWhyNot) {
    struct Case {
        const char* name;
        LocalHttpServer::Answer answer;
        qint64 limit;
        platform::FetchStatus status;
    };
    const QByteArray body(5000, 'v');
    // The limit is inclusive: a body of 5000 bytes passes with limit 5000 and fails with 4999,
    // whether or not its length was announced. The shortened body gets the wide limit of 9000, so
    // that it can fail for its missing bytes and not for its size.
    const Case cases[] = {
        {"a body of announced length", {.body = body}, 5000, platform::FetchStatus::Done},
        {"a body to the end of the connection",
         {.body = body, .announceLength = false},
         5000,
         platform::FetchStatus::Done},
        {"a file that is not there", {.status = 404}, 5000, platform::FetchStatus::HttpError},
        {"a body shorter than announced",
         {.body = body, .missing = 10},
         9000,
         platform::FetchStatus::Truncated},
        {"an announced body beyond the limit",
         {.body = body},
         4999,
         platform::FetchStatus::TooLarge},
        {"a body beyond the limit",
         {.body = body, .announceLength = false},
         4999,
         platform::FetchStatus::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.answer(u"list"_qs, c.answer);
        // The sink is declared before the fetch that holds its address, so it is destroyed after
        // it.
        platform::MemorySink sink;
        platform::HttpFetch fetch(url(u"list"_qs), c.limit, &sink);
        EXPECT_EQ(run(fetch), c.status);
        if (c.status == platform::FetchStatus::Done) {
            EXPECT_EQ(sink.bytes(), body);
        }
    }
    // Checked after the loop, when the fetches and sinks of the cases have been destroyed.
    EXPECT_EQ(temporaryFiles(), QStringList()) << "the spool of unannounced bodies is gone";
}

TEST_F(UpdateDownload, WithoutASinkOnlyTheAnswerCounts) {
    m_server.answer(u"there"_qs, {.body = QByteArray(100000, 'x')});
    // The limit of 0 does not make this body of 100000 bytes TooLarge: without a sink the fetch
    // asks just whether the file is there.
    platform::HttpFetch there(url(u"there"_qs), 0, nullptr);
    EXPECT_EQ(run(there), platform::FetchStatus::Done);
    platform::HttpFetch missing(url(u"missing"_qs), 0, nullptr);
    EXPECT_EQ(run(missing), platform::FetchStatus::HttpError);
    // With no host to contact the fetch still reports its end through finished, so run() needs no
    // special case.
    platform::HttpFetch nowhere(prefsmith::UpdateFileUrl(QString(), 800, u"there"_qs), 0, nullptr);
    EXPECT_EQ(run(nowhere), platform::FetchStatus::Unreachable);
}

TEST_F(UpdateDownload, AConnectionWithoutAnswerIsTriedOnceMore) {
    // The server drops every connection during the first half second, then
    // answers.
    QTcpServer flaky;
    // Port 0 lets the system pick a free port, which serverPort() returns below.
    ASSERT_TRUE(flaky.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer sinceFirst;
    QObject::connect(&flaky, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = flaky.nextPendingConnection()) {
            // The half second counts from the first connection, not from listen(), so a slow start
            // of the test does not use it up. A connection at 0 ms is dropped; a second one at 600
            // ms would be answered.
            if (!sinceFirst.isValid()) {
                sinceFirst.start();
            }
            if (sinceFirst.elapsed() < 500) {
                socket->close();
                socket->deleteLater();
                continue;
            }
            // Answering waits for the request to arrive. The announced length 2 matches "ok", and
            // disconnectFromHost() sends what is still pending before it closes.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
                socket->disconnectFromHost();
            });
        }
    });
    platform::MemorySink sink;
    platform::HttpFetch fetch(
        prefsmith::UpdateFileUrl(u"127.0.0.1"_qs, flaky.serverPort(), u"list"_qs), 100, &sink);
    EXPECT_EQ(run(fetch), platform::FetchStatus::Done);
    EXPECT_EQ(sink.bytes(), "ok");
}

TEST_F(UpdateDownload, AFileIsReplacedOnlyByAWholeDownload) {
    const QString folder = vektest::scratchFolder();
    const QString target = folder + u"ZdVEK_en.pdf"_qs;
    vektest::writeFile(target, "old manual");

    m_server.answer(u"ZdVEK_en.pdf"_qs, {.body = "new man", .missing = 3});
    {
        // The inner block destroys the fetch and the sink before the folder is listed, so a
        // partial download left behind would be seen.
        platform::FileSink sink(target);
        platform::HttpFetch fetch(url(u"ZdVEK_en.pdf"_qs), 100, &sink);
        EXPECT_EQ(run(fetch), platform::FetchStatus::Truncated);
    }
    EXPECT_EQ(vektest::readFile(target), "old manual");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"ZdVEK_en.pdf"_qs});

    m_server.answer(u"ZdVEK_en.pdf"_qs, {.body = "new manual"});
    platform::FileSink sink(target);
    platform::HttpFetch fetch(url(u"ZdVEK_en.pdf"_qs), 100, &sink);
    EXPECT_EQ(run(fetch), platform::FetchStatus::Done);
    // The sink is still alive here: the new content must be in place when the fetch reports Done,
    // not just after the sink is destroyed. The 10 bytes below are the length of "new manual".
    EXPECT_EQ(vektest::readFile(target), "new manual");
    EXPECT_EQ(sink.written(), 10);
}

}  // namespace
}  // namespace tarvex
