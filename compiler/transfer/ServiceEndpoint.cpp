/*
 * Builds the service URL from its parts and decides which URLs may be called; ServiceUrl puts its
 * own result through the same check.
 */
#include "compiler/transfer/ServiceEndpoint.h"

namespace compile {
namespace {

constexpr QStringView kLoopbackHost = u"127.0.0.1";

bool IsPort(int port) {
    return port > 0 && port <= 0xFFFF;
}

}  // namespace

QString ServiceUrl(const QString& host, int port, const QString& path) {
    if (host.isEmpty() || !IsPort(port) || !path.startsWith(u'/')) {
        return {};
    }
    QUrl origin;
    origin.setScheme(host == kLoopbackHost ? u"http"_qs : u"https"_qs);
    origin.setHost(host, QUrl::StrictMode);
    origin.setPort(port);
    if (!origin.isValid() || origin.host().isEmpty()) {
        return {};
    }
    // Resolving keeps the query of "/a?b=1" a query; setting it as a path would escape the '?'.
    const QUrl url = origin.resolved(QUrl(path, QUrl::StrictMode));
    return IsPermittedServiceUrl(url) ? url.toString() : QString();
}

bool IsPermittedServiceUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    // The host is compared as text, so "localhost" needs HTTPS too.
    return url.scheme() == u"https" || (url.scheme() == u"http" && url.host() == kLoopbackHost);
}

}  // namespace compile
