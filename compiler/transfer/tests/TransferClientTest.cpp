#include "compiler/tests/LocalSoapService.h"
#include "compiler/tests/TransferDocuments.h"
#include "compiler/transfer/BlockingPost.h"
#include "compiler/transfer/ServiceEndpoint.h"
#include "compiler/transfer/SoapUtil.h"
#include "compiler/transfer/TransferError.h"
#include "compiler/transfer/TransferSettings.h"
#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include <cstdint>
#include <utility>
#include <vector>

using namespace compile;

namespace {

QNetworkRequest RequestTo(quint16 port) {
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1/S"_qs.arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml"_qs);
    return request;
}

class SoapUtilCall : public testing::Test {
protected:
    bool Call() {
        CSoapUtil client({.namespaceUri = kNamespace,
                          .logPath = m_folder + u"client.log"_qs,
                          .dumpPath = m_folder + u"reply.bin"_qs,
                          .timeoutMs = 10000});
        // Connect has to succeed before the call; if it does not, m_reply stays empty.
        if (!client.Connect(u"http://127.0.0.1:%1/S"_qs.arg(m_service.port()))) {
            return false;
        }
        const bool accepted = client.CallTransferService(u"16TO08"_qs, u"TransferVEK"_qs, kUser,
                                                         kPassword, u"M-7"_qs, m_payload);
        // Copied out because the client ends with this function. It is done after a refusal too,
        // so a test can check that no payload was kept.
        m_reply.assign(client.GetReplyData().begin(), client.GetReplyData().end());
        return accepted;
    }

    QString Log() const {
        return QString::fromUtf8(vektest::readFile(m_folder + u"client.log"_qs));
    }

    LocalSoapService m_service;
    QString m_folder = vektest::scratchFolder();
    std::vector<std::uint8_t> m_payload{7, 8, 9};
    std::vector<std::uint8_t> m_reply;
};

// One log entry: the time line, then the text.
QString TransferClientEntry(const QString& text) {
    // The clock fields are zero-padded to a fixed width, but day and month are not, hence the open
    // digit counts. The text is itself a pattern, so callers escape its dots. The closing line
    // break belongs to the logged text, since WriteLog adds none behind it.
    return uR"(-----Time: \d\d:\d\d:\d\d\.\d\d\d \d+/\d+/\d+ \(D/M/Y\)-----\r\n)"_qs + text +
           uR"(\r\n)"_qs;
}

}  // namespace

TEST(BlockingPost, GivesOnlyAWholeOkBodyWithinItsCap) {
    const QByteArray body(200, 'x');
    struct Case {
        const char* name;
        LocalSoapService::Answer answer;
        qint64 cap;
        QByteArray expected;
    };
    // The cap is inclusive: 200 bytes pass a cap of 200 and fail one of 199. An announced length
    // of 1000 fails a cap of 999 although just 200 bytes come, and 300 announced with 200 sent
    // counts as cut short.
    const Case cases[] = {
        {.name = "whole", .answer = {.body = body}, .cap = 200, .expected = body},
        {.name = "past the cap", .answer = {.body = body}, .cap = 199, .expected = {}},
        {.name = "announced past the cap",
         .answer = {.body = body, .announcedLength = 1000},
         .cap = 999,
         .expected = {}},
        {.name = "cut short",
         .answer = {.body = body, .announcedLength = 300},
         .cap = 1000,
         .expected = {}},
        {.name = "another status",
         .answer = {.status = 404, .body = body},
         .cap = 1000,
         .expected = {}},
    };
    QNetworkAccessManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSoapService service;
        service.answer(c.answer);
        EXPECT_EQ(PostAndWait(manager, RequestTo(service.port()), "sent", c.cap), c.expected);
        // The request did go out in every case, so an empty result comes from judging the answer.
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].body, "sent");
    }
}

TEST(BlockingPost, NoAnswerIsATransferError) {
    QNetworkAccessManager manager;
    quint16 closedPort = 0;
    {
        // The service gives up its port at the end of this block, so nothing listens there when
        // the POST is made.
        LocalSoapService gone;
        closedPort = gone.port();
    }
    // No answer at all throws, unlike the 404 above, which gives an empty body.
    EXPECT_THROW(PostAndWait(manager, RequestTo(closedPort), "sent", 1000), CTransferError);
}

TEST(ServiceEndpoint, PlainHttpGoesOnlyToThisMachine) {
    EXPECT_EQ(ServiceUrl(u"transfer.example"_qs, 8000, u"/ZDTVS/TransferService.asmx?WSDL"_qs),
              u"https://transfer.example:8000/ZDTVS/TransferService.asmx?WSDL"_qs);
    EXPECT_EQ(ServiceUrl(u"127.0.0.1"_qs, 800, u"/S.asmx?WSDL"_qs),
              u"http://127.0.0.1:800/S.asmx?WSDL"_qs);
    // Hosts that are empty or hold a space or a slash give no URL, nor do ports 0 and 65536, the
    // first values outside 1 to 65535.
    for (const auto& [host, port] :
         {std::pair(u""_qs, 8000), std::pair(u"a b"_qs, 8000), std::pair(u"h/x"_qs, 8000),
          std::pair(u"h"_qs, 0), std::pair(u"h"_qs, 65536)}) {
        EXPECT_EQ(ServiceUrl(host, port, u"/S"_qs), QString()) << host.toStdString() << port;
    }

    EXPECT_TRUE(IsPermittedServiceUrl(QUrl(u"https://h.example/S"_qs)));
    EXPECT_TRUE(IsPermittedServiceUrl(QUrl(u"http://127.0.0.1:9/S"_qs)));
    for (const char16_t* refused : {u"http://h.example/S", u"http://localhost/S",
                                    u"http://127.0.0.2/S", u"ftp://127.0.0.1/S", u"/S", u""}) {
        EXPECT_FALSE(IsPermittedServiceUrl(QUrl(QString::fromUtf16(refused))))
            << QString::fromUtf16(refused).toStdString();
    }
}

TEST(SoapUtil, CallsOnlyPermittedAddressesWithANamespace) {
    CSoapUtil client(
        {.namespaceUri = kNamespace, .logPath = {}, .dumpPath = {}, .timeoutMs = 1000});
    // A forbidden address throws, while the call made afterwards without a connection just answers
    // false.
    EXPECT_THROW(client.Connect(u"http://192.0.2.1:8000/S"_qs), CTransferError);
    EXPECT_FALSE(client.CallTransferService(u"16TO08"_qs, u"TransferVEK"_qs, kUser, kPassword,
                                            u"M-7"_qs, {}));
    // The address is a permitted one, so the empty namespace is what makes Connect answer false.
    CSoapUtil withoutNamespace({});
    EXPECT_FALSE(withoutNamespace.Connect(u"https://one.example/S"_qs));
}

TEST_F(SoapUtilCall, KeepsTheAcceptedPayloadLogsItsStepsAndDumpsIt) {
    // AQID is the Base64 text of the bytes 1, 2 and 3.
    m_service.answer({.body = SoapReply(ReplyText({.data = u"AQID"_qs}))});
    ASSERT_TRUE(Call());
    EXPECT_EQ(m_reply, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(vektest::readFile(m_folder + u"reply.bin"_qs), QByteArray("\1\2\3"));

    const QString log = Log();
    // The anchors at both ends make these four entries the whole log, in this order.
    const QRegularExpression steps(u"^"_qs + TransferClientEntry(u"Serializer EndBody end\\."_qs) +
                                   TransferClientEntry(u"Serializer EndEnvelope end\\."_qs) +
                                   TransferClientEntry(u"Reader RpcResult end\\."_qs) +
                                   TransferClientEntry(u"SoapMessage Time: \\d+"_qs) + u"$"_qs);
    EXPECT_TRUE(steps.match(log).hasMatch()) << log.toStdString();
    EXPECT_FALSE(log.contains(kUser) || log.contains(kPassword));
    // Qt reports the current user's rights beside the owner's, so both pairs appear. The exact
    // comparison shows that group and others have none.
    EXPECT_EQ(QFileInfo(m_folder + u"client.log"_qs).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
}

TEST_F(SoapUtilCall, AnEmptyResultIsRefusedBeforeItIsTimed) {
    m_service.answer({.body = SoapReply(QString())});
    EXPECT_FALSE(Call());
    EXPECT_TRUE(m_reply.empty());
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"reply.bin"_qs));
    const QString log = Log();
    // The call itself succeeded, so its result step is logged; the refusal falls between that
    // entry and the time entry.
    EXPECT_TRUE(log.contains(u"Reader RpcResult end."_qs)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"SoapMessage Time"_qs)) << log.toStdString();
}

class TransferServiceSettingsTest : public StartedStore {};

TEST_F(TransferServiceSettingsTest, NoHostIsBuiltIn) {
    TransferServiceConfig config = ReadTransferServiceConfig();
    EXPECT_EQ(config.urls[0], QString());
    EXPECT_EQ(config.urls[1], QString());
    EXPECT_EQ(config.client.namespaceUri, QString());
    EXPECT_EQ(config.client.dumpPath, QString());
    // The folder depends on the user, so just the end of the path is compared.
    EXPECT_TRUE(config.client.logPath.endsWith(u"/zdtpclient.log"_qs));
    EXPECT_EQ(config.client.timeoutMs, 300000);

    prefsmith::writeString(transferServiceGroup, TransferFirstHost, u"one.example"_qs);
    prefsmith::writeString(transferServiceGroup, TransferSecondHost, u"two.example"_qs);
    // The hosts alone were written, so the ports 8000 and 800 and the path in the URLs below are
    // the defaults.
    config = ReadTransferServiceConfig();
    EXPECT_EQ(config.urls[0], u"https://one.example:8000/ZDTVS/TransferService.asmx?WSDL"_qs);
    EXPECT_EQ(config.urls[1], u"https://two.example:800/ZDTVS/TransferService.asmx?WSDL"_qs);
}
