#pragma once

#include "platform/net/FetchSinks.h"
#include "platform/net/HttpFetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace tarvex {

// A file of the update server fetched into `target` once the URL test has
// passed. The target is replaced only when the whole file has arrived; a
// failed or cancelled download leaves it as it was.
class FileDownload : public QObject {
    Q_OBJECT

public:
    FileDownload(QUrl url, QString target, qint64 limit, QObject* parent = nullptr);

    // `finished` follows once, from the event loop.
    void start();
    // Ends a download at once, not replacing the target.
    void cancel();

signals:
    // The URL test passed and the file is coming.
    void started();
    void progress(qint64 received, qint64 total);
    // `complete`: the target now holds the `size` bytes that arrived.
    void finished(bool complete, qint64 size);

private:
    void download(bool opened);
    void onFetched(platform::FetchStatus status);

    QUrl m_url;
    platform::FileSink m_sink;
    qint64 m_limit;
    platform::HttpFetch* m_fetch = nullptr;  // a child, once the URL test has passed
    bool m_cancelled = false;
};

using FileDownloadPtr = std::unique_ptr<FileDownload, platform::DeleteLater>;

}  // namespace tarvex
