/*
 * Makes one call to the transfer service. Connect must succeed first: it checks the address and
 * creates the CTransferXml that later parses the reply. CallTransferService then builds the
 * request, sends it through SendEnvelope, has the reply parsed and dumps an accepted payload.
 */
#include "compiler/transfer/SoapUtil.h"

#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/transfer/BlockingPost.h"
#include "compiler/transfer/ServiceEndpoint.h"
#include "compiler/transfer/SoapEnvelope.h"
#include "compiler/transfer/TransferError.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace compile {

// The log path is read from m_options because `options` has been moved from by then; m_options
// must stay declared before m_log.
CSoapUtil::CSoapUtil(TransferClientOptions options)
    : m_options(std::move(options)),
      m_pConnector(std::make_unique<QNetworkAccessManager>()),
      m_log(m_options.logPath) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CSoapUtil::~CSoapUtil() = default;

bool CSoapUtil::Connect(const QString& url) {
    if (m_options.namespaceUri.isEmpty()) {
        return false;
    }
    const QUrl endpoint(url, QUrl::StrictMode);
    if (!IsPermittedServiceUrl(endpoint)) {
        throw CTransferError("the transfer service address is not one the client may call");
    }
    // Set only after both checks, so a refused URL leaves an earlier connection as it was.
    m_endpoint = endpoint;
    // A new object for each connection, so a reply from an earlier one is not kept.
    m_pXml = std::make_unique<CTransferXml>();
    m_bConnected = true;
    return true;
}

bool CSoapUtil::CallTransferService(const QString& requestCode, const QString& method,
                                    const QString& userCode, const QString& password,
                                    const QString& machineId,
                                    std::span<const std::uint8_t> payload) {
    if (!m_bConnected) {
        return false;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    const QString request =
        CTransferXml::BuildRequest(requestCode, userCode, password, machineId, payload);
    if (request.isEmpty()) {
        return false;
    }
    const QString reply = SendEnvelope(method, request);
    if (reply.isEmpty() || !m_pXml->LoadXml(reply)) {
        return false;
    }
    const bool accepted = m_pXml->ParseReply();
    // Logged before the verdict is looked at, so refused replies are timed too.
    m_log.WriteLog(QStringLiteral("SoapMessage Time: %1\r\n").arg(elapsed.elapsed()));
    if (!accepted) {
        return false;
    }
    SaveBytes();
    return true;
}

std::span<const std::uint8_t> CSoapUtil::GetReplyData() const {
    // Before the first successful Connect there is no m_pXml to ask.
    return m_pXml ? m_pXml->GetReplyData() : std::span<const std::uint8_t>();
}

QString CSoapUtil::SendEnvelope(const QString& method, const QString& request) {
    const QByteArray envelope = WriteSoapEnvelope(m_options.namespaceUri, method, request);
    m_log.WriteLog(u"Serializer EndBody end.\r\n"_qs);
    m_log.WriteLog(u"Serializer EndEnvelope end.\r\n"_qs);

    QNetworkRequest post(m_endpoint);
    post.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml; charset=utf-8"_qs);
    // Namespace and method are joined without a separator: "urn:x/" and "Call" give "urn:x/Call",
    // in quotes.
    post.setRawHeader("SOAPAction", '"' + (m_options.namespaceUri + method).toUtf8() + '"');
    post.setTransferTimeout(m_options.timeoutMs);
    // A redirect could lead to an address the client may not call.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    const QByteArray answer = PostAndWait(*m_pConnector, post, envelope, MaxReplyBytes);
    if (answer.isEmpty()) {
        return {};
    }
    const QString result = ReadRpcResult(answer);
    m_log.WriteLog(u"Reader RpcResult end.\r\n"_qs);
    return result;
}

void CSoapUtil::SaveBytes() const {
    if (m_options.dumpPath.isEmpty()) {
        return;
    }
    WriteWholeFile(m_options.dumpPath, m_pXml->GetReplyData());
}

}  // namespace compile
