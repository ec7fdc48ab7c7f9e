/*
 * Checks the text side of a transfer: the PARAMS request document, the parsing of the reply
 * document, and the SOAP envelope that wraps such text. A reply goes through LoadXml, then
 * ParseReply, and only then is GetReplyData read. The tests keep three kinds of failure apart:
 * LoadXml returns false for text that is not well-formed, ParseReply throws CTransferError when a
 * needed field is missing, and it returns false for a complete reply that it refuses.
 */
#include "compiler/tests/TransferDocuments.h"
#include "compiler/transfer/SoapEnvelope.h"
#include "compiler/transfer/TransferError.h"
#include "compiler/transfer/TransferXml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using compile::CTransferXml;

namespace {

// Runs one reply through a new parser and returns its payload, or an empty vector if it was
// refused. The two cannot be confused, because an accepted reply is also expected to hold at least
// one byte.
std::vector<std::uint8_t> Accepted(const QString& replyText) {
    CTransferXml xml;
    EXPECT_TRUE(xml.LoadXml(replyText));
    if (!xml.ParseReply()) {
        EXPECT_TRUE(xml.GetReplyData().empty());
        return {};
    }
    EXPECT_FALSE(xml.GetReplyData().empty());
    return {xml.GetReplyData().begin(), xml.GetReplyData().end()};
}

}  // namespace

TEST(TransferXml, RequestCarriesEveryFieldInOrder) {
    // These three bytes become the four characters Af+A, while VEK_LENGTH is 3: a request gives
    // the length of the raw bytes, not of the Base64 text.
    const std::vector<std::uint8_t> payload{0x01, 0xFF, 0x80};
    QString root;
    const Fields fields = DocumentFields(
        CTransferXml::BuildRequest(u"16TO08"_qs, u"u<1>&"_qs, u"密码9"_qs, u"M-7"_qs, payload),
        &root);
    EXPECT_EQ(root, u"PARAMS"_qs);
    // The password as Base64 of its code-page bytes C3 DC C2 EB 39.
    const Fields expected{{u"REQUEST_CODE"_qs, u"16TO08"_qs}, {u"USERCODE"_qs, u"u<1>&"_qs},
                          {u"PASSWORD"_qs, u"w9zC6zk="_qs},   {u"MACHINEID"_qs, u"M-7"_qs},
                          {u"VEK_LENGTH"_qs, u"3"_qs},        {u"VEK_DATA"_qs, u"Af+A"_qs}};
    EXPECT_EQ(fields, expected);
}

TEST(TransferXml, EmptyPasswordAndPayloadGiveEmptyElements) {
    const Fields fields =
        DocumentFields(CTransferXml::BuildRequest(u"16TO08"_qs, u"u"_qs, QString(), u"m"_qs, {}));
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[2], std::pair(u"PASSWORD"_qs, QString()));
    EXPECT_EQ(fields[4], std::pair(u"VEK_LENGTH"_qs, u"0"_qs));
    EXPECT_EQ(fields[5], std::pair(u"VEK_DATA"_qs, QString()));
}

TEST(TransferXml, PasswordWithoutCodePageFormGivesNoRequest) {
    // The emoji has no code-page bytes, so the whole request comes back empty rather than with a
    // damaged password.
    EXPECT_TRUE(
        CTransferXml::BuildRequest(u"16TO08"_qs, u"u"_qs, u"\U0001F600"_qs, u"m"_qs, {}).isEmpty());
}

TEST(TransferXml, AcceptsOnlyTheTransferResponseWithAMatchingPayload) {
    struct Case {
        const char* name;
        ReplyDocument reply;
        std::vector<std::uint8_t> payload = {};  // empty: refused
    };
    // In a reply the length counts Base64 characters: AQID is 4 characters for 3 bytes, so a
    // length of 3 is refused. The length is read leniently, and "  +4x" passes as 4, but the
    // result code is compared as text, so 01 is not 1. A lone A carries 6 bits and gives no whole
    // byte.
    const Case cases[] = {
        {.name = "accepted", .reply = {.data = u"AQID"_qs}, .payload = {1, 2, 3}},
        {.name = "length with blanks and sign",
         .reply = {.length = u"  +4x"_qs, .data = u"AQID"_qs},
         .payload = {1, 2, 3}},
        {.name = "result 01", .reply = {.resultCode = u"01"_qs, .data = u"AQID"_qs}},
        {.name = "length counts bytes", .reply = {.length = u"3"_qs, .data = u"AQID"_qs}},
        {.name = "other response",
         .reply = {.responseCode = u"ZDTVF_08TO16_RESPONSE"_qs, .data = u"AQID"_qs}},
        {.name = "empty data", .reply = {.length = u"0"_qs}},
        {.name = "not Base64", .reply = {.data = u"AQ*D"_qs}},
        {.name = "Base64 of no byte", .reply = {.length = u"1"_qs, .data = u"A"_qs}},
        {.name = "Base64 with a break", .reply = {.data = u"AQ\nID"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Accepted(ReplyText(c.reply)), c.payload);
    }
}

TEST(TransferXml, ReadsTheFirstFieldsAnywhereBelowTheReply) {
    // The codes sit one level deeper than the data, the second VEK_DATA comes too late to count,
    // and the RESULT_CODE of 0 stands outside the reply element.
    const QString reply =
        u"<Answer><ZDTransferVekRep><Head><RESPONSE_CODE>ZDTVF_16TO08_RESPONSE</RESPONSE_CODE>"
        "<RESULT_CODE>1</RESULT_CODE></Head><VEK_LENGTH>4</VEK_LENGTH><VEK_DATA>AQID</VEK_DATA>"
        "<VEK_DATA>BBBB</VEK_DATA></ZDTransferVekRep><RESULT_CODE>0</RESULT_CODE></Answer>"_qs;
    EXPECT_EQ(Accepted(reply), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(TransferXml, AnotherAcceptedReplyReplacesThePayloadAndARefusedOneDropsIt) {
    CTransferXml xml;
    ASSERT_TRUE(xml.LoadXml(ReplyText({.data = u"AQID"_qs})));
    ASSERT_TRUE(xml.ParseReply());
    ASSERT_TRUE(xml.LoadXml(ReplyText({.data = u"BAU="_qs})));
    ASSERT_TRUE(xml.ParseReply());
    EXPECT_EQ(std::vector(xml.GetReplyData().begin(), xml.GetReplyData().end()),
              (std::vector<std::uint8_t>{4, 5}));
    // The payload 4, 5 is still held at this point; a refusal must clear it so that no caller
    // takes old data for the new reply.
    ASSERT_TRUE(xml.LoadXml(ReplyText({.responseCode = u"OTHER"_qs, .data = u"AQID"_qs})));
    EXPECT_FALSE(xml.ParseReply());
    EXPECT_TRUE(xml.GetReplyData().empty());
}

TEST(TransferXml, MalformedOrIncompleteReplies) {
    CTransferXml xml;
    EXPECT_FALSE(xml.LoadXml(u"<ZDTransferVekRep><RESULT_CODE>1</ZDTransferVekRep>"_qs));
    EXPECT_FALSE(xml.LoadXml(u"not a document"_qs));

    ASSERT_TRUE(xml.LoadXml(
        u"<ZDTransferVekRep><RESPONSE_CODE>ZDTVF_16TO08_RESPONSE</RESPONSE_CODE>"
        "<RESULT_CODE>1</RESULT_CODE><VEK_LENGTH>4</VEK_LENGTH></ZDTransferVekRep>"_qs));
    // VEK_DATA is absent altogether, which throws; a present but empty element is merely refused.
    EXPECT_THROW(xml.ParseReply(), compile::CTransferError);
    // Fields outside the reply element do not count.
    ASSERT_TRUE(
        xml.LoadXml(u"<Other><RESPONSE_CODE>ZDTVF_16TO08_RESPONSE</RESPONSE_CODE></Other>"_qs));
    EXPECT_THROW(xml.ParseReply(), compile::CTransferError);
}

TEST(SoapEnvelope, WritesTheSerializersShape) {
    // The inner element binds the Soap prefix anew to the service namespace, so TransferVEK and
    // sXML belong to the service while Envelope and Body keep the SOAP one. The document travels
    // as escaped text.
    const QByteArray envelope =
        compile::WriteSoapEnvelope(u"urn:svc/"_qs, u"TransferVEK"_qs, u"<PARAMS>&</PARAMS>"_qs);
    EXPECT_EQ(envelope,
              "<Soap:Envelope xmlns:Soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
              "<Soap:Body><Soap:TransferVEK xmlns:Soap=\"urn:svc/\"><Soap:sXML>"
              "&lt;PARAMS&gt;&amp;&lt;/PARAMS&gt;</Soap:sXML></Soap:TransferVEK></Soap:Body>"
              "</Soap:Envelope>");
}

TEST(SoapEnvelope, ReadsTheRpcResult) {
    EXPECT_EQ(compile::ReadRpcResult(SoapReply(u"<a>&amp;</a>"_qs)), u"<a>&amp;</a>"_qs);
    // Qt treats a null and an empty QString as equal, so an empty result and an unreadable
    // envelope look the same in these checks.
    EXPECT_EQ(compile::ReadRpcResult(SoapReply(QString())), QString());
    EXPECT_EQ(compile::ReadRpcResult("<Envelope><Body><R><T>x</T></R></Body></Envelope>"),
              QString());
    // Text of nested elements is joined in document order, x then y.
    EXPECT_EQ(compile::ReadRpcResult(
                  "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/>"
                  "<s:Body><R><T>x<b>y</b></T></R></s:Body></s:Envelope>"),
              u"xy"_qs);
    // The text x was already reached when the document broke off, yet no partial result is
    // returned.
    EXPECT_EQ(
        compile::ReadRpcResult("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                               "<s:Body><R><T>x"),
        QString());
}
