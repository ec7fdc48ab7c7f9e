#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>

// The SOAP 1.1 messages of one remote call with a single string argument.
namespace compile {

inline constexpr QStringView kSoapEnvelopeNamespace = u"http://schemas.xmlsoap.org/soap/envelope/";

// Envelope and Body in the envelope namespace under the prefix "Soap", the
// element `method` in `namespaceUri` (the prefix "Soap" bound to it there),
// holding "sXML" whose text is `argument`. UTF-8, no declaration.
VEK_EXPORT QByteArray WriteSoapEnvelope(const QString& namespaceUri, const QString& method,
                                        const QString& argument);

// The text of a reply's RPC result: the first element inside the first
// element of the Body. Empty when the reply is not such a SOAP message.
VEK_EXPORT QString ReadRpcResult(const QByteArray& reply);

}  // namespace compile
