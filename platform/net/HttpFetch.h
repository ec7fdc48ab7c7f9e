#pragma once

#include <QByteArrayView>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include "platform/support/Export.h"

#include <memory>

class QNetworkReply;

namespace platform {

// Where the body of a fetch goes as it arrives.
class VEK_EXPORT FetchSink {
public:
    virtual ~FetchSink() = default;
    // The server has answered 2xx; `announced` is its Content-Length, -1
    // when it gave none. False ends the fetch as NotStored.
    virtual bool begin(qint64 announced) = 0;
    virtual bool append(QByteArrayView bytes) = 0;
    // The whole body has arrived.
    virtual bool finish() = 0;
};

// How a fetch ended.
enum class FetchStatus {
    Done,         // the server answered 2xx and the body arrived whole
    Unreachable,  // no answer, also after the retry: no address, no server, a time-out
    HttpError,    // the server answered with a status other than 2xx
    Truncated,    // the body ended before the length the server announced
    TooLarge,     // the body is larger than the fetch takes
    NotStored,    // the sink could not keep the body
    Cancelled,
    Insecure,  // plain HTTP to a host other than a loopback address: not sent
};

// One GET of a URL, through the event loop: the window goes on while it runs.
// A connection that cannot be made or stalls for 30 s is tried once more
// after a second; the server's cache is bypassed and nothing is cached.
// Redirects are followed only within the same scheme, host and port. Plain
// HTTP goes only to a loopback address; everything else needs HTTPS, whose
// certificates are checked.
class VEK_EXPORT HttpFetch : public QObject {
    Q_OBJECT

public:
    // Without a sink the fetch ends Done as soon as the server answers 2xx,
    // reading nothing of the body. The sink must live until the fetch ends.
    HttpFetch(QUrl url, qint64 limit, FetchSink* sink, QObject* parent = nullptr);
    ~HttpFetch() override;

    // Starts the fetch; `finished` follows once, from the event loop.
    void start();
    // Ends the fetch at once as Cancelled.
    void cancel();

    static constexpr int kTimeoutMs = 30000;
    static constexpr int kRetryDelayMs = 1000;

signals:
    // Bytes received so far, and the announced total (-1: not announced).
    void progress(qint64 received, qint64 total);
    void finished(platform::FetchStatus status);

private:
    void send();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    // A connection that failed is tried once more.
    void retryOrEnd();
    // Whether the headers allow the body to be taken; ends the fetch when not.
    bool acceptHeaders();
    void end(FetchStatus status);

    QUrl m_url;
    qint64 m_limit;
    FetchSink* m_sink;
    QNetworkAccessManager m_network;
    // Made by the manager, which owns it; replaced by a retry.
    QPointer<QNetworkReply> m_reply;
    bool m_headersTaken = false;
    bool m_retried = false;
    bool m_ended = false;
    qint64 m_announced = -1;
    qint64 m_received = 0;
};

// A fetch ends inside the signals of its reply, so whatever owns it is
// deleted later, never in a slot of `finished`.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace platform
