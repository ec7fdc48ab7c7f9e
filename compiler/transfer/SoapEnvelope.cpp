/*
 * Writes the request envelope of one remote call and reads the result text out of the reply. Both
 * work as streams, so the order of the writes and reads is the structure of the message.
 */
#include "compiler/transfer/SoapEnvelope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace compile {
namespace {

// The serializer's form: every element carries the prefix "Soap", which the
// method element binds again to the service's namespace.
void StartSoapElement(QXmlStreamWriter& writer, const QString& name,
                      const QString& namespaceUri = {}) {
    writer.writeStartElement(u"Soap:"_qs + name);
    if (!namespaceUri.isEmpty()) {
        // Must directly follow the start tag, as attributes cannot be added once content is
        // written.
        writer.writeAttribute(u"xmlns:Soap"_qs, namespaceUri);
    }
}

}  // namespace

QByteArray WriteSoapEnvelope(const QString& namespaceUri, const QString& method,
                             const QString& argument) {
    QByteArray message;
    QXmlStreamWriter writer(&message);
    StartSoapElement(writer, u"Envelope"_qs, kSoapEnvelopeNamespace.toString());
    StartSoapElement(writer, u"Body"_qs);
    StartSoapElement(writer, method, namespaceUri);
    // Gets no binding of its own and so inherits the service's namespace from the method element.
    StartSoapElement(writer, u"sXML"_qs);
    // Escapes markup, so an XML argument travels as plain text.
    writer.writeCharacters(argument);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    return message;
}

QString ReadRpcResult(const QByteArray& reply) {
    QXmlStreamReader reader(reply);
    if (!reader.readNextStartElement() || reader.name() != u"Envelope" ||
        reader.namespaceUri() != kSoapEnvelopeNamespace) {
        return {};
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == u"Body" && reader.namespaceUri() == kSoapEnvelopeNamespace) {
            // The first read enters the response element, the second its first child; neither name
            // is checked.
            if (reader.readNextStartElement() && reader.readNextStartElement()) {
                const QString result =
                    reader.readElementText(QXmlStreamReader::IncludeChildElements);
                return reader.hasError() ? QString() : result;
            }
            return {};
        }
        // Passes over a Header, say, with all its content; otherwise the next read would descend
        // into it.
        reader.skipCurrentElement();
    }
    return {};
}

}  // namespace compile
