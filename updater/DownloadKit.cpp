/*
 * Runs several downloads side by side, each a fetch with its own memory sink, kept in a map under
 * the URL's text. start() connects a fetch to this object's signals, and onFinished() removes the
 * entry before it reports the outcome.
 */
#include "updater/DownloadKit.h"

namespace zdupdate {
namespace {

// A memory sink that tells when the server's answer has been taken.
class AnnouncingSink : public platform::MemorySink {
public:
    explicit AnnouncingSink(std::function<void()> answered) : m_answered(std::move(answered)) {}

    bool begin(qint64 announced) override {
        m_answered();
        return platform::MemorySink::begin(announced);
    }

private:
    std::function<void()> m_answered;
};

}  // namespace

DownloadKit::DownloadKit(QObject* parent) : QObject(parent) {}

void DownloadKit::start(const QUrl& url, qint64 limit) {
    const QString key = url.toString();
    // An empty or already running URL is dropped without a signal.
    if (key.isEmpty() || m_running.count(key) != 0) {
        return;
    }
    Download& download = m_running[key];
    download.sink = std::make_unique<AnnouncingSink>([this, key] { emit checkTime(key); });
    // The fetch gets a plain pointer to the sink, so the sink is made first and kept in the same
    // entry.
    download.fetch.reset(new platform::HttpFetch(url, limit, download.sink.get()));
    connect(download.fetch.get(), &platform::HttpFetch::progress, this,
            [this, key](qint64 done, qint64 total) { emit progress(key, done, total); });
    connect(download.fetch.get(), &platform::HttpFetch::finished, this,
            [this, key](platform::FetchStatus status) { onFinished(key, status); });
    download.fetch->start();
}

void DownloadKit::onFinished(const QString& url, platform::FetchStatus status) {
    // Extracting frees the URL for a new start() from within a slot, while the node keeps the
    // sink's bytes alive until the signals return.
    auto node = m_running.extract(url);
    if (node.empty()) {
        return;
    }
    if (status == platform::FetchStatus::Done) {
        emit finished(url, node.mapped().sink->bytes());
    } else {
        emit failed(url, status);
    }
}

}  // namespace zdupdate
