/*
 * Chains two requests for one URL, a probe and then the real transfer into the file sink, and ends
 * either way in the same signal.
 */
#include "app/updates/FileDownload.h"

#include "app/updates/UrlTest.h"

namespace tarvex {

FileDownload::FileDownload(QUrl url, QString target, qint64 limit, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_sink(target), m_limit(limit) {}

void FileDownload::start() {
    TestUrl(m_url, this, [this](bool opened) { download(opened); });
}

void FileDownload::cancel() {
    // While the probe runs there is no fetch to cancel; the flag then makes download() end with
    // (false, 0) instead of creating one.
    m_cancelled = true;
    if (m_fetch != nullptr) {
        m_fetch->cancel();
    }
}

void FileDownload::download(bool opened) {
    if (!opened || m_cancelled) {
        emit finished(false, 0);
        return;
    }
    m_fetch = new platform::HttpFetch(m_url, m_limit, &m_sink, this);
    connect(m_fetch, &platform::HttpFetch::progress, this, &FileDownload::progress);
    connect(m_fetch, &platform::HttpFetch::finished, this, &FileDownload::onFetched);
    emit started();
    m_fetch->start();
}

void FileDownload::onFetched(platform::FetchStatus status) {
    emit finished(status == platform::FetchStatus::Done, m_sink.written());
}

}  // namespace tarvex
