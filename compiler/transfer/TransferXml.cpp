/*
 * Writes the request document and reads the reply document. Reading takes two steps: LoadXml
 * collects the texts of the known fields, then ParseReply judges them and decodes the payload. The
 * two share m_loaded, so ParseReply without a successful LoadXml before it finds no fields and
 * throws.
 */
#include "compiler/transfer/TransferXml.h"

#include "compiler/transfer/TransferError.h"
#include "platform/codepage/CodePage.h"
#include "platform/support/DecimalText.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace compile {
namespace {

// The only response the transfer call takes.
constexpr QStringView kTransferResponse = u"ZDTVF_16TO08_RESPONSE";
constexpr QStringView kReplyRoot = u"ZDTransferVekRep";

QString EncodeBase64(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<qsizetype>(bytes.size()))
                                   .toBase64());
}

std::optional<QByteArray> DecodeBase64(const QString& text) {
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

// A missing field throws, while a field with a wrong value makes ParseReply answer false. An
// element that is present but empty counts as present.
const QString& Required(const std::optional<QString>& field, const char* name) {
    if (!field) {
        throw CTransferError(std::string("the reply has no ") + name);
    }
    return *field;
}

}  // namespace

QString CTransferXml::BuildRequest(const QString& requestCode, const QString& userCode,
                                   const QString& password, const QString& machineId,
                                   std::span<const std::uint8_t> payload) {
    const std::optional<QByteArray> passwordBytes = platform::encodeAnsi(password);
    if (!passwordBytes) {
        return {};
    }
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(u"PARAMS"_qs);
    writer.writeTextElement(u"REQUEST_CODE"_qs, requestCode);
    writer.writeTextElement(u"USERCODE"_qs, userCode);
    writer.writeTextElement(
        u"PASSWORD"_qs,
        EncodeBase64({reinterpret_cast<const std::uint8_t*>(passwordBytes->constData()),
                      static_cast<std::size_t>(passwordBytes->size())}));
    writer.writeTextElement(u"MACHINEID"_qs, machineId);
    // This counts raw bytes, unlike the VEK_LENGTH of a reply, which counts Base64 characters: the
    // bytes 1, 2, 3 give 3 here, but their text AQID needs 4 in a reply.
    writer.writeTextElement(u"VEK_LENGTH"_qs, QString::number(payload.size()));
    writer.writeTextElement(u"VEK_DATA"_qs, EncodeBase64(payload));
    writer.writeEndElement();
    return text;
}

bool CTransferXml::LoadXml(const QString& text) {
    m_loaded = {};
    QXmlStreamReader reader(text);
    // A depth and not a flag, so that the end of a nested ZDTransferVekRep does not close the
    // outer one.
    int openReplies = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const QStringView name = reader.qualifiedName();
        if (token == QXmlStreamReader::StartElement && name == kReplyRoot) {
            ++openReplies;
        } else if (token == QXmlStreamReader::EndElement && name == kReplyRoot) {
            --openReplies;
        } else if (token == QXmlStreamReader::StartElement && openReplies > 0) {
            std::optional<QString>* field = m_loaded.Named(name);
            // The first element of a name wins and later ones are passed over. Text inside child
            // elements is joined in rather than raising an error.
            if (field != nullptr && !*field) {
                *field = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        }
    }
    // An error may turn up after fields were filled, so they are dropped and ParseReply cannot
    // work on half a document.
    if (reader.hasError()) {
        m_loaded = {};
        return false;
    }
    return true;
}

std::optional<QString>* CTransferXml::ReplyFields::Named(QStringView name) {
    if (name == u"RESPONSE_CODE") {
        return &responseCode;
    }
    if (name == u"RESULT_CODE") {
        return &resultCode;
    }
    if (name == u"VEK_LENGTH") {
        return &length;
    }
    return name == u"VEK_DATA" ? &data : nullptr;
}

bool CTransferXml::ParseReply() {
    // Cleared before the checks, so that neither a refusal nor a throw leaves the payload of an
    // earlier reply.
    m_replyData.clear();
    // The order matters: a reply with another response code is refused before a missing
    // RESULT_CODE could throw. The result is compared as text, so "01" is not "1".
    if (Required(m_loaded.responseCode, "RESPONSE_CODE") != kTransferResponse ||
        Required(m_loaded.resultCode, "RESULT_CODE") != u"1") {
        return false;
    }
    const int length = platform::readLeadingDecimal(Required(m_loaded.length, "VEK_LENGTH"));
    const QString& data = Required(m_loaded.data, "VEK_DATA");
    if (data.isEmpty() || length != data.size()) {
        return false;
    }
    // A lone Base64 character decodes to no byte at all.
    const std::optional<QByteArray> payload = DecodeBase64(data);
    if (!payload || payload->isEmpty()) {
        return false;
    }
    m_replyData.assign(payload->begin(), payload->end());
    return true;
}

}  // namespace compile
