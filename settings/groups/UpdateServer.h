#pragma once

#include <QString>
#include <QUrl>
#include "platform/support/Export.h"

namespace prefsmith {

// Where the update server keeps `fileName`: the path "/admin/download/vek/8/"
// on `host` and `port`, over HTTPS, or plain HTTP where the host is a
// loopback address. Invalid when no host is given.
VEK_EXPORT QUrl UpdateFileUrl(const QString& host, int port, const QString& fileName);

// The same with the host and port of the Update settings.
VEK_EXPORT QUrl UpdateFileUrl(const QString& fileName);

}  // namespace prefsmith
