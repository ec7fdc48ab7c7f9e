/*
 * Turns Qt's asynchronous POST into a call that returns the body. PostAndWait runs a local event
 * loop in which readyRead feeds CappedBody and finished ends the wait. Afterwards the cap, the
 * HTTP status and the network error decide between the body, an empty answer and a throw.
 */
#include "compiler/transfer/BlockingPost.h"

#include "compiler/transfer/TransferError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace compile {
namespace {

constexpr int kHttpOk = 200;

// Collects a reply's body and gives up on one that grows past its cap.
class CappedBody {
public:
    CappedBody(QNetworkReply& reply, qint64 maxBytes) : m_reply(reply), m_maxBytes(maxBytes) {}

    void take() {
        const QVariant announced = m_reply.header(QNetworkRequest::ContentLengthHeader);
        // With a cap of 100, 60 bytes held and 40 waiting pass, but 41 waiting abort the reply,
        // which also ends the wait.
        if ((announced.isValid() && announced.toLongLong() > m_maxBytes) ||
            m_body.size() + m_reply.bytesAvailable() > m_maxBytes) {
            m_tooLong = true;
            m_reply.abort();
            return;
        }
        m_body += m_reply.readAll();
    }

    bool tooLong() const { return m_tooLong; }
    QByteArray& body() { return m_body; }

private:
    QNetworkReply& m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_tooLong = false;
};

}  // namespace

QByteArray PostAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request,
                       const QByteArray& body, qint64 maxBytes) {
    const std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    CappedBody received(*reply, maxBytes);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop,
                     [&received] { received.take(); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not quit the loop again, so it must not be waited
    // for.
    if (!reply->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Tested before the status, so that an abort for length gives an empty answer and not the
    // throw below.
    if (received.tooLong()) {
        return {};
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw CTransferError("the transfer service did not answer: " +
                             reply->errorString().toStdString());
    }
    // Another status, or a body cut short.
    if (status.toInt() != kHttpOk || reply->error() != QNetworkReply::NoError) {
        return {};
    }
    // Picks up bytes left since the last readyRead, under the same cap.
    received.take();
    return received.tooLong() ? QByteArray() : std::move(received.body());
}

}  // namespace compile
