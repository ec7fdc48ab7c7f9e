/*
 * Runs one GET as a chain of reply signals: start() checks the address, send() issues the request,
 * and the slots pass the body to the sink through begin(), append() and finish(). The outcomes go
 * through end(), which sets m_ended; the slots test that flag before acting, since reply signals
 * may still come afterwards. An attempt that finishes without an HTTP status goes through send()
 * once more after a delay.
 */
#include "platform/net/HttpFetch.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

HttpFetch::HttpFetch(QUrl url, qint64 limit, FetchSink* sink, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_limit(limit), m_sink(sink) {
    // No proxy reaches this machine's own loopback address.
    if (QHostAddress(m_url.host()).isLoopback()) {
        m_network.setProxy(QNetworkProxy::NoProxy);
    }
}

HttpFetch::~HttpFetch() {
    // Set before abort(), which emits the reply's finished signal at once: onFinished() then
    // returns early instead of reporting from a dying object.
    m_ended = true;
    if (QNetworkReply* reply = m_reply.data(); reply != nullptr) {
        reply->abort();
    }
}

void HttpFetch::start() {
    if (!m_url.isValid() || m_url.host().isEmpty()) {
        // A zero timer makes the signal come after start() has returned, and not at all if the
        // fetch is destroyed first.
        QTimer::singleShot(0, this, [this] { end(FetchStatus::Unreachable); });
        return;
    }
    if (m_url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 &&
        !QHostAddress(m_url.host()).isLoopback()) {
        QTimer::singleShot(0, this, [this] { end(FetchStatus::Insecure); });
        return;
    }
    send();
}

void HttpFetch::cancel() {
    if (!m_ended) {
        end(FetchStatus::Cancelled);
    }
}

void HttpFetch::send() {
    // cancel() may have come during the retry delay.
    if (m_ended) {
        return;
    }
    QNetworkRequest request(m_url);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Cache-Control", "no-cache");
    if (m_reply) {
        m_reply->deleteLater();
    }
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpFetch::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::onFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFetch::progress);
}

void HttpFetch::onMetaData() {
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect being followed says nothing yet.
    if (m_ended || m_headersTaken || !status.isValid() || status.toInt() / 100 == 3) {
        return;
    }
    acceptHeaders();
}

bool HttpFetch::acceptHeaders() {
    // Set before the checks, so that onReadyRead() does not call the sink's begin() a second time.
    m_headersTaken = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status / 100 != 2) {
        end(FetchStatus::HttpError);
        return false;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_announced = length.isValid() ? length.toLongLong() : -1;
    if (m_sink == nullptr) {
        end(FetchStatus::Done);
        return false;
    }
    if (m_announced > m_limit) {
        end(FetchStatus::TooLarge);
        return false;
    }
    if (!m_sink->begin(m_announced)) {
        end(FetchStatus::NotStored);
        return false;
    }
    return true;
}

void HttpFetch::onReadyRead() {
    if (m_ended || (!m_headersTaken && !acceptHeaders())) {
        return;
    }
    const QByteArray bytes = m_reply->readAll();
    // Counted before storing, so the sink gets nothing past the limit: with a limit of 100, pieces
    // of 60 and 50 leave it with 60.
    m_received += bytes.size();
    if (m_received > m_limit) {
        end(FetchStatus::TooLarge);
    } else if (!m_sink->append(bytes)) {
        end(FetchStatus::NotStored);
    }
}

void HttpFetch::onFinished() {
    if (m_ended) {
        return;
    }
    if (!m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        retryOrEnd();
        return;
    }
    // Takes what is still unread, and sees to it that the sink has had its begin() even when the
    // body is empty.
    onReadyRead();
    if (m_ended) {
        return;
    }
    // Tested before the error, since a connection dropped mid-body can show both: 400 bytes of an
    // announced 1000 give Truncated.
    if (m_announced >= 0 && m_received < m_announced) {
        end(FetchStatus::Truncated);
    } else if (m_reply->error() != QNetworkReply::NoError) {
        end(FetchStatus::Unreachable);
    } else {
        end(m_sink->finish() ? FetchStatus::Done : FetchStatus::NotStored);
    }
}

void HttpFetch::retryOrEnd() {
    if (m_retried) {
        end(FetchStatus::Unreachable);
        return;
    }
    m_retried = true;
    QTimer::singleShot(kRetryDelayMs, this, &HttpFetch::send);
}

void HttpFetch::end(FetchStatus status) {
    m_ended = true;
    if (QNetworkReply* reply = m_reply.data(); reply != nullptr && reply->isRunning()) {
        reply->disconnect(this);
        // A reply with an error status ends by itself; any other is cut short,
        // though not at once, as it may be in the middle of reporting itself.
        if (status != FetchStatus::HttpError) {
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    }
    // Callers such as onFinished() still read members after this returns, so a slot must not
    // delete the fetch directly.
    emit finished(status);
}

}  // namespace platform
