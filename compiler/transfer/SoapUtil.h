#pragma once

#include "compiler/transfer/TransferLog.h"
#include "compiler/transfer/TransferSettings.h"
#include "compiler/transfer/TransferXml.h"
#include "platform/support/Export.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <span>

class QNetworkAccessManager;

namespace compile {

// The client of the transfer web service for one attempt: connected to one
// service URL, it makes one SOAP 1.1 call and keeps the reply's payload.
// Used on one thread, which runs no other event loop meanwhile.
class VEK_EXPORT CSoapUtil {
public:
    // The largest reply the client reads.
    static constexpr qint64 MaxReplyBytes = qint64{64} << 20;

    explicit CSoapUtil(TransferClientOptions options);
    ~CSoapUtil();
    CSoapUtil(const CSoapUtil&) = delete;
    CSoapUtil& operator=(const CSoapUtil&) = delete;

    // Points the client at `url`; false when no service namespace is set.
    // Throws CTransferError for a URL the client may not call (see
    // IsPermittedServiceUrl).
    bool Connect(const QString& url);

    // One round trip: true when the reply was accepted and carried a
    // payload, which then stays with the client. Throws CTransferError when
    // the call cannot be made or the reply lacks a field.
    bool CallTransferService(const QString& requestCode, const QString& method,
                             const QString& userCode, const QString& password,
                             const QString& machineId, std::span<const std::uint8_t> payload);

    // The accepted payload; empty when there is none.
    std::span<const std::uint8_t> GetReplyData() const;

private:
    // Sends the request text as the argument of `method` and answers the
    // reply's RPC result; empty when there is none.
    QString SendEnvelope(const QString& method, const QString& request);

    // Writes the accepted payload to the reply dump, when one is set.
    void SaveBytes() const;

    TransferClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_pConnector;
    std::unique_ptr<CTransferXml> m_pXml;
    TransferLog m_log;
    QUrl m_endpoint;
    bool m_bConnected = false;
};

}  // namespace compile
