/*
 * Builds download addresses for update files, taking host and port from the caller or from the
 * Update settings.
 */
#include "settings/groups/UpdateServer.h"

#include "settings/groups/UpdateSettings.h"

#include <QHostAddress>

namespace prefsmith {
namespace {

bool isLoopback(const QString& host) {
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

QUrl UpdateFileUrl(const QString& host, int port, const QString& fileName) {
    if (host.trimmed().isEmpty()) {
        return {};
    }
    QUrl url;
    url.setScheme(isLoopback(host) ? u"http"_qs : u"https"_qs);
    url.setHost(host.trimmed());
    url.setPort(port);
    url.setPath(u"/admin/download/vek/8/"_qs + fileName);
    return url;
}

QUrl UpdateFileUrl(const QString& fileName) {
    QString host;
    GetUpdateStringParameters(UpdateHost, host);
    return UpdateFileUrl(host, GetUpdateParameters(UpdatePort), fileName);
}

}  // namespace prefsmith
