#pragma once

#include "platform/support/Export.h"

#include <QByteArray>

class QNetworkAccessManager;
class QNetworkRequest;

namespace compile {

// Posts `body` and waits for the whole answer on the caller's thread, the
// events of that thread running meanwhile. Answers the body of a 200 reply,
// or nothing for any other status, a body cut short or one longer than
// `maxBytes`. Throws CTransferError when no answer comes: no connection, a
// certificate or TLS failure, the request's timeout.
VEK_EXPORT QByteArray PostAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request,
                                  const QByteArray& body, qint64 maxBytes);

}  // namespace compile
