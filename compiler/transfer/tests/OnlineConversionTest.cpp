/*
 * Runs whole conversions through CCompileImpl::CF_D against a local SOAP service. The fixture
 * writes a machine file with CNT, PAT and PRM parts and points both configured addresses at one
 * service. A test queues the service's answers first, then calls Convert and looks at the return
 * value, the requests received, the files beside the machine file and the message boxes shown. A
 * return of 1 stands for a finished conversion and 0 for a refused or failed one.
 */
#include "compiler/exports/CompileImpl.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/tests/LocalSoapService.h"
#include "compiler/tests/TestBytes.h"
#include "compiler/tests/TransferBytes.h"
#include "compiler/tests/TransferDocuments.h"
#include "compiler/transfer/TransferSettings.h"
#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cstdint>
#include <functional>
#include <numeric>

using namespace compile;

namespace {

// A kind the conversion accepts; a test below passes 4, which it refuses.
constexpr std::uint32_t kKind = 2;
const QString kMachine = u"M-7"_qs;

// Width 12 needles (lines of 6 bytes), 4 rows, 1 start row.
Bytes SmallPat() {
    // 30 bytes are five lines of 6: the header line and 4 rows. The three stored words cover the
    // header line exactly, so the rows keep their numbered bytes and a wrongly cut row shows in a
    // comparison.
    Bytes pat = Numbered(30, 0);
    platform::storeLe16(pat, 0, 12);
    platform::storeLe16(pat, 2, 4);
    platform::storeLe16(pat, 4, 1);
    return pat;
}

// Two records whose row numbers straddle row 5.
Bytes SmallPrm() {
    Bytes prm(16, 0);
    const std::uint16_t rows[] = {3, 5, 8, 12};
    for (std::size_t k = 0; k < 4; ++k) {
        // For k from 0 to 3 the offsets are 0, 2, 8 and 10, the two leading row numbers of each
        // 8-byte record.
        platform::storeLe16(prm, 8 * (k / 2) + 2 * (k % 2), rows[k]);
    }
    return prm;
}

Bytes AsBytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Wraps the content the way the client unwraps it: binary payload, Base64 text, reply document,
// SOAP envelope.
QByteArray AcceptedReply(const ReplyContent& reply) {
    const Bytes payload = ReplyPayload(reply);
    const QByteArray data(reinterpret_cast<const char*>(payload.data()),
                          static_cast<qsizetype>(payload.size()));
    return SoapReply(ReplyText({.data = QString::fromLatin1(data.toBase64())}));
}

// Listening without a port number lets the system pick a free one; once the server is closed, a
// connection to that port is refused.
quint16 RefusedPort() {
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return server.serverPort();  // closed again when the server goes
}

// What the service finds in a request's envelope: the PARAMS document.
QString ParamsOf(const LocalSoapService::Request& request) {
    QXmlStreamReader reader(request.body);
    const auto expectElement = [&reader](QStringView namespaceUri, QStringView name) {
        // Each call enters the next element, so the four expectations below check the nesting from
        // the outside in. Another element ahead of the expected one fails the check.
        EXPECT_TRUE(reader.readNextStartElement());
        EXPECT_EQ(reader.namespaceUri(), namespaceUri);
        EXPECT_EQ(reader.name(), name);
    };
    expectElement(u"http://schemas.xmlsoap.org/soap/envelope/", u"Envelope");
    expectElement(u"http://schemas.xmlsoap.org/soap/envelope/", u"Body");
    expectElement(kNamespace, u"TransferVEK");
    expectElement(kNamespace, u"sXML");
    // The PARAMS document travels as escaped text inside sXML. Reading that text undoes the
    // escaping; real child elements would be an error here.
    return reader.readElementText();
}

class OnlineConversion : public StartedStore {
protected:
    // The members below are initialised before this body runs, so the service already has its port
    // and the parts their bytes.
    OnlineConversion() {
        SetText(TransferFirstHost, u"127.0.0.1"_qs);
        SetText(TransferSecondHost, u"127.0.0.1"_qs);
        prefsmith::writeInt(transferServiceGroup, TransferFirstPort, m_service.port());
        // Both addresses lead to the same service, so a second attempt shows up as a second
        // request.
        prefsmith::writeInt(transferServiceGroup, TransferSecondPort, m_service.port());
        SetText(TransferNamespace, kNamespace);
        // An empty path switches the client log off; the default would put it into the user's
        // state folder.
        SetText(TransferClientLog, QString());
        WriteMachineFile(m_cnt);
    }

    static void SetText(int key, const QString& value) {
        prefsmith::writeString(transferServiceGroup, key, value);
    }

    // The ASSERT macros need a function that returns void, so they cannot stand in the constructor
    // itself. A failed one leaves just this function.
    void WriteMachineFile(const Bytes& cnt) {
        tagHcdBufferInfo parts;
        ASSERT_TRUE(parts.parts[CntSlot].Alloc(cnt));
        ASSERT_TRUE(parts.parts[PatSlot].Alloc(m_pat));
        ASSERT_TRUE(parts.parts[PrmSlot].Alloc(m_prm));
        ASSERT_EQ(BuildHcdFile(m_base + u".HCD"_qs, parts, tagMachineCompileInfo(), {}),
                  HcdBuildStatus::Built);
    }

    int Convert(std::uint32_t kind = kKind, const QString& user = kUser,
                const QString& password = kPassword, const QString& machine = kMachine) {
        return CCompileImpl::CF_D(m_base, kind, user, password, machine);
    }

    Bytes File(const QString& suffix) const { return AsBytes(vektest::readFile(m_base + suffix)); }

    // Plants files as if from an earlier run, so that ExpectNoOutputs afterwards proves that a
    // failed conversion removes old results and does not merely write none.
    void WriteStaleOutputs() const {
        for (const QString& suffix : kOutputs) {
            vektest::writeFile(m_base + suffix, "stale");
        }
    }

    void ExpectNoOutputs() const {
        for (const QString& suffix : kOutputs) {
            EXPECT_FALSE(QFileInfo::exists(m_base + suffix)) << suffix.toStdString();
        }
    }

    // The YTX file is listed although the successful conversion below leaves none: an old one has
    // to go as well.
    inline static const QString kOutputs[] = {u".CNT"_qs, u".PAT"_qs, u".PRM"_qs, u".YTX"_qs};

    LocalSoapService m_service;
    QString m_folder = vektest::scratchFolder();
    // Built from m_folder, which therefore has to be declared before it.
    QString m_base = m_folder + u"jersey"_qs;
    Bytes m_cnt = Numbered(1160, 9);
    Bytes m_pat = SmallPat();
    Bytes m_prm = SmallPrm();
};

}  // namespace

TEST_F(OnlineConversion, SendsTheCntPartAndWritesTheConvertedFiles) {
    // Lengths and start values differ from the machine file's own parts, so an original written by
    // mistake would not match.
    const Bytes convertedCnt = Numbered(580, 40);
    const Bytes convertedPat = Numbered(18, 1);
    m_service.answer({.body = AcceptedReply({.cnt = convertedCnt, .pat = convertedPat})});

    ASSERT_EQ(Convert(), 1);
    ASSERT_EQ(m_service.requests().size(), 1u);
    const LocalSoapService::Request& request = m_service.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/ZDTVS/TransferService.asmx?WSDL");
    EXPECT_EQ(request.headers.value("soapaction"), "\"urn:transfer-test/TransferVEK\"");
    EXPECT_TRUE(request.headers.value("content-type").startsWith("text/xml"));

    const Fields params = DocumentFields(ParamsOf(request));
    ASSERT_EQ(params.size(), 6u);
    EXPECT_EQ(params[0], std::pair(u"REQUEST_CODE"_qs, u"16TO08"_qs));
    EXPECT_EQ(params[1], std::pair(u"USERCODE"_qs, kUser));
    // The fixed text pins both steps, the code-page encoding and the Base64.
    EXPECT_EQ(params[2], std::pair(u"PASSWORD"_qs, u"w9zC6zk="_qs));
    EXPECT_EQ(params[3], std::pair(u"MACHINEID"_qs, kMachine));
    const Bytes sent = AsBytes(QByteArray::fromBase64(params[5].second.toLatin1()));
    EXPECT_EQ(params[4].second, QString::number(sent.size()));
    const Bytes plain = Unmasked(sent);
    // Keeps the reads below inside the payload: offset 24 holds the unpacked CNT size, 44 the
    // kind, and the compressed CNT starts at 88.
    ASSERT_GE(plain.size(), 88u);
    EXPECT_EQ(platform::loadLe32(plain, 44), kKind);
    EXPECT_EQ(Inflated(std::span(plain).subspan(88), platform::loadLe32(plain, 24)), m_cnt);

    EXPECT_EQ(File(u".CNT"_qs), convertedCnt);
    EXPECT_EQ(File(u".PAT"_qs), convertedPat);
    // A reply has no PRM part, so the machine file's own is written, here without a shift.
    EXPECT_EQ(File(u".PRM"_qs), m_prm);
    EXPECT_FALSE(QFileInfo::exists(m_base + u".YTX"_qs));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(OnlineConversion, CorrectsTheSideFilesAsTheReplySays) {
    // This reply carries corrections but no parts, so the PAT file comes from the machine file.
    m_service.answer({.body = AcceptedReply({.rowsToDrop = 2, .prmShift = 5})});
    ASSERT_EQ(Convert(), 1);

    // Lines 1 and 2 gone; 2 rows left, start rows stopped at 0.
    Bytes pat(m_pat.begin(), m_pat.begin() + 6);
    platform::storeLe16(pat, 2, 2);
    platform::storeLe16(pat, 4, 0);
    // Bytes 0 to 5 are the header line and 6 to 17 the two dropped lines, so the copy goes on at
    // 18 with rows 3 and 4.
    pat.insert(pat.end(), m_pat.begin() + 18, m_pat.end());
    EXPECT_EQ(File(u".PAT"_qs), pat);

    // With a shift of 5 the row numbers 3, 5, 8, 12 become 3, 0, 3, 7: the 3 is below the shift
    // and stays, while the 5 equals it and is lowered.
    Bytes prm = m_prm;
    platform::storeLe16(prm, 2, 0);
    platform::storeLe16(prm, 8, 3);
    platform::storeLe16(prm, 10, 7);
    EXPECT_EQ(File(u".PRM"_qs), prm);
    // Without a CNT part in the reply no CNT file appears; the original is not written in its
    // place.
    EXPECT_FALSE(QFileInfo::exists(m_base + u".CNT"_qs));
}

TEST_F(OnlineConversion, TriesTheSecondAddressWhenTheFirstCannotBeReached) {
    // Two ways to have no first address: a port that refuses, and an empty host, which gives no
    // URL. The refused port stays set in the second round.
    const std::function<void()> unreachableFirst[] = {
        [] { prefsmith::writeInt(transferServiceGroup, TransferFirstPort, RefusedPort()); },
        [] { SetText(TransferFirstHost, QString()); },
    };
    for (const std::function<void()>& makeUnreachable : unreachableFirst) {
        makeUnreachable();
        m_service.answer({.body = AcceptedReply({.cnt = Numbered(8, 1)})});
        EXPECT_EQ(Convert(), 1);
        EXPECT_EQ(File(u".CNT"_qs), Numbered(8, 1));
    }
    // One request per round, each through the second address.
    EXPECT_EQ(m_service.requests().size(), 2u);
}

TEST_F(OnlineConversion, NoServiceAnsweringLeavesNoOutputs) {
    prefsmith::writeInt(transferServiceGroup, TransferFirstPort, RefusedPort());
    prefsmith::writeInt(transferServiceGroup, TransferSecondPort, RefusedPort());
    // The old files must go even though no reply ever arrives.
    WriteStaleOutputs();
    EXPECT_EQ(Convert(), 0);
    ExpectNoOutputs();
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(OnlineConversion, RepliesThatAreRefused) {
    struct Case {
        const char* name;
        LocalSoapService::Answer answer = {};
        // A reply that lacks a field counts as a failed call: the second
        // address is tried.
        std::size_t requests = 1;
    };
    // Response and result codes are the accepted ones, so that the missing VEK_DATA is what makes
    // the call fail.
    const QString lackingData =
        u"<ZDTransferVekRep><RESPONSE_CODE>ZDTVF_16TO08_RESPONSE</RESPONSE_CODE>"
        "<RESULT_CODE>1</RESULT_CODE><VEK_LENGTH>4</VEK_LENGTH></ZDTransferVekRep>"_qs;
    // The cases fail at different stages. AQID has 4 characters but 3 bytes, so a length of 3 is
    // refused; with a matching length it is still far below the 88 header bytes. Dropping 5 rows
    // fails because SmallPat has 4.
    const Case cases[] = {
        {.name = "empty RPC result", .answer = {.body = SoapReply(QString())}},
        {.name = "another response",
         .answer = {.body = SoapReply(ReplyText(
                        {.responseCode = u"ZDTVF_08TO16_RESPONSE"_qs, .data = u"AQID"_qs}))}},
        {.name = "result 01",
         .answer = {.body = SoapReply(ReplyText({.resultCode = u"01"_qs, .data = u"AQID"_qs}))}},
        {.name = "length counts bytes",
         .answer = {.body = SoapReply(ReplyText({.length = u"3"_qs, .data = u"AQID"_qs}))}},
        {.name = "payload shorter than its header",
         .answer = {.body = SoapReply(ReplyText({.data = u"AQID"_qs}))}},
        {.name = "a server error", .answer = {.status = 500, .body = SoapReply(QString())}},
        {.name = "more rows to drop than the PAT has",
         .answer = {.body = AcceptedReply({.rowsToDrop = 5})}},
        {.name = "no VEK_DATA", .answer = {.body = SoapReply(lackingData)}, .requests = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case starts the request count at zero and leaves no unused answer
        // for the next case.
        LocalSoapService service;
        prefsmith::writeInt(transferServiceGroup, TransferFirstPort, service.port());
        prefsmith::writeInt(transferServiceGroup, TransferSecondPort, service.port());
        service.answer(c.answer);
        // The same answer is queued twice, so an unwanted second attempt would be served as well
        // and show in the count.
        service.answer(c.answer);
        WriteStaleOutputs();
        EXPECT_EQ(Convert(), 0);
        EXPECT_EQ(service.requests().size(), c.requests);
        ExpectNoOutputs();
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(OnlineConversion, AReplyOfVersion0IsTooNewAndNotRetried) {
    m_service.answer({.body = AcceptedReply({.version = 0, .cnt = Numbered(8, 1)})});
    // A retry would get this acceptable reply and return 1, so the 0 below shows that none was
    // made.
    m_service.answer({.body = AcceptedReply({.cnt = Numbered(8, 1)})});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(m_service.requests().size(), 1u);
    ExpectNoOutputs();
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(OnlineConversion, RefusesAtOnceWithoutKindOrCredentials) {
    // Each call spoils one argument and keeps the others valid, so the refusal can be put down to
    // that one.
    EXPECT_EQ(Convert(4), 0);
    EXPECT_EQ(Convert(kKind, QString()), 0);
    EXPECT_EQ(Convert(kKind, kUser, QString()), 0);
    EXPECT_EQ(Convert(kKind, kUser, kPassword, QString()), 0);
    // Removed last, so that the calls above fail over their arguments and not over a missing
    // machine file.
    QFile::remove(m_base + u".HCD"_qs);
    EXPECT_EQ(Convert(), 0);
    EXPECT_TRUE(m_service.requests().empty());
}

TEST_F(OnlineConversion, APasswordTheCodePageCannotHoldIsToldAndNotSent) {
    // The last character has no form in the code page, so the password cannot be encoded.
    const QString password = u"knit\U0001F600"_qs;
    EXPECT_EQ(Convert(kKind, kUser, password), 0);
    EXPECT_TRUE(m_service.requests().empty());
    ExpectNoOutputs();
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    const QString told = vektest::presenter().boxes()[0].text;
    EXPECT_TRUE(told.startsWith(u"The transfer password has a character"_qs)) << told.toStdString();
    EXPECT_FALSE(told.contains(password)) << "the password is never shown";
}

TEST_F(OnlineConversion, AMachineFileWithoutCntIsNamedAndNotSent) {
    // Replaces the fixture's file by one with an empty CNT part; PAT and PRM stay filled.
    WriteMachineFile({});
    EXPECT_EQ(Convert(), 0);
    EXPECT_TRUE(m_service.requests().empty());
    ExpectNoOutputs();
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text,
              u"The machine file %1 has no CNT part to convert."_qs.arg(m_base + u".HCD"_qs));
}
