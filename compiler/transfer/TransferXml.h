#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

// The documents the transfer service takes and gives as text: the request
// PARAMS and the reply ZDTransferVekRep, with the reply's payload kept for
// the caller.
class VEK_EXPORT CTransferXml {
public:
    // The PARAMS document (no declaration): request code, user code, the
    // password as Base64 of its code-page bytes, machine id, payload length
    // and the payload as Base64. Empty when the password has a character the
    // code page lacks.
    static QString BuildRequest(const QString& requestCode, const QString& userCode,
                                const QString& password, const QString& machineId,
                                std::span<const std::uint8_t> payload);

    // Reads the fields of a reply document; false when the text is not
    // well-formed XML.
    bool LoadXml(const QString& text);

    // Takes the payload of the loaded reply when it is the transfer's
    // response, its result is "1" and its VEK_LENGTH counts the characters
    // of a non-empty, strictly Base64 VEK_DATA; otherwise no payload is kept
    // and the answer is false. Throws CTransferError when the reply lacks
    // one of those four fields.
    bool ParseReply();

    // The payload of the last accepted reply; empty when there is none.
    std::span<const std::uint8_t> GetReplyData() const { return m_replyData; }

private:
    // The text of the first element of each name below a ZDTransferVekRep.
    struct ReplyFields {
        std::optional<QString> responseCode;
        std::optional<QString> resultCode;
        std::optional<QString> length;
        std::optional<QString> data;

        // The field of an element name; null for other elements.
        std::optional<QString>* Named(QStringView name);
    };

    ReplyFields m_loaded;
    std::vector<std::uint8_t> m_replyData;
};

}  // namespace compile
