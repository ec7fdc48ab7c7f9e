/*
 * Probes a URL with a fetch that has a zero limit and no sink, and turns its final status into a
 * bool.
 */
#include "app/updates/UrlTest.h"

#include "platform/net/HttpFetch.h"

namespace tarvex {

void TestUrl(const QUrl& url, QObject* context, std::function<void(bool opened)> done) {
    auto* fetch = new platform::HttpFetch(url, 0, nullptr, context);
    // The fetch is a child of `context`, so the callback goes when that is destroyed.
    QObject::connect(fetch, &platform::HttpFetch::finished, fetch,
                     [fetch, done = std::move(done)](platform::FetchStatus status) {
                         fetch->deleteLater();
                         done(status == platform::FetchStatus::Done);
                     });
    fetch->start();
}

}  // namespace tarvex
