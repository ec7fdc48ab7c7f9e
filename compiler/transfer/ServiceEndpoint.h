#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QUrl>

// The addresses the transfer client may call. Plain HTTP goes only to this
// machine (a service under test); every other host is reached over HTTPS.
namespace compile {

// The service URL on `host` and `port` with `path` (and its query); empty
// when the host or port is not usable.
VEK_EXPORT QString ServiceUrl(const QString& host, int port, const QString& path);

// HTTPS to any host, or HTTP to 127.0.0.1.
VEK_EXPORT bool IsPermittedServiceUrl(const QUrl& url);

}  // namespace compile
