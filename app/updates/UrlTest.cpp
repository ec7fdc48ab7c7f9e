#include "app/updates/UrlTest.h"

#include "platform/net/HttpFetch.h"

namespace tarvex {

void TestUrl(const QUrl& url, QObject* context, std::function<void(bool opened)> done) {
    auto* fetch = new HttpFetch(url, 0, nullptr, context);
    QObject::connect(fetch, &HttpFetch::finished, fetch,
                     [fetch, done = std::move(done)](FetchStatus status) {
                         fetch->deleteLater();
                         done(status == FetchStatus::Done);
                     });
    fetch->start();
}

}  // namespace tarvex
