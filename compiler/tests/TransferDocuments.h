#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The documents of the transfer service as the service writes and reads
// them.

// A SOAP 1.1 reply whose RPC result carries `result`, in the form a .NET
// service writes.
inline QByteArray SoapReply(const QString& result) {
    QByteArray reply;
    QXmlStreamWriter writer(&reply);
    writer.writeStartDocument();
    writer.writeNamespace(u"http://schemas.xmlsoap.org/soap/envelope/"_qs, u"soap"_qs);
    writer.writeStartElement(u"http://schemas.xmlsoap.org/soap/envelope/"_qs, u"Envelope"_qs);
    writer.writeStartElement(u"http://schemas.xmlsoap.org/soap/envelope/"_qs, u"Body"_qs);
    writer.writeDefaultNamespace(u"urn:transfer-test/"_qs);
    writer.writeStartElement(u"urn:transfer-test/"_qs, u"TransferVEKResponse"_qs);
    writer.writeTextElement(u"urn:transfer-test/"_qs, u"TransferVEKResult"_qs, result);
    writer.writeEndDocument();
    return reply;
}

struct ReplyDocument {
    QString responseCode = u"ZDTVF_16TO08_RESPONSE"_qs;
    QString resultCode = u"1"_qs;
    QString length = {};  // the characters of `data` when empty
    QString data = {};
};

// The ZDTransferVekRep document.
inline QString ReplyText(const ReplyDocument& reply) {
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(u"ZDTransferVekRep"_qs);
    writer.writeTextElement(u"RESPONSE_CODE"_qs, reply.responseCode);
    writer.writeTextElement(u"RESULT_CODE"_qs, reply.resultCode);
    writer.writeTextElement(u"VEK_LENGTH"_qs, reply.length.isEmpty()
                                                  ? QString::number(reply.data.size())
                                                  : reply.length);
    writer.writeTextElement(u"VEK_DATA"_qs, reply.data);
    writer.writeEndElement();
    return text;
}

using Fields = std::vector<std::pair<QString, QString>>;

// The children of a document's root, in order, with their texts.
inline Fields DocumentFields(const QString& document, QString* rootName = nullptr) {
    QXmlStreamReader reader(document);
    Fields fields;
    EXPECT_TRUE(reader.readNextStartElement());
    if (rootName != nullptr) {
        *rootName = reader.name().toString();
    }
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        fields.emplace_back(name, reader.readElementText());
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return fields;
}
