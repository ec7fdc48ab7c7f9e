#pragma once

#include "platform/net/FetchSinks.h"
#include "platform/net/HttpFetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>

namespace zdupdate {

// Downloads URLs into memory, several at once, each through the event loop,
// and reports by URL. A URL whose download runs is not started twice.
class DownloadKit : public QObject {
    Q_OBJECT

public:
    explicit DownloadKit(QObject* parent = nullptr);

    void start(const QUrl& url, qint64 limit);

signals:
    // The server answered; the body is coming.
    void checkTime(const QString& url);
    void progress(const QString& url, qint64 done, qint64 total);
    void finished(const QString& url, const QByteArray& bytes);
    void failed(const QString& url, platform::FetchStatus status);

private:
    struct Download {
        std::unique_ptr<platform::HttpFetch, platform::DeleteLater> fetch;
        std::unique_ptr<platform::MemorySink> sink;
    };
    void onFinished(const QString& url, platform::FetchStatus status);

    std::map<QString, Download> m_running;
};

}  // namespace zdupdate
