/*
 * Converts between QString and GBK bytes with Qt's converters, and deals itself with the two cases
 * where data could be lost: a lead byte cut off at the end, and a character that GBK lacks.
 */
#include "platform/codepage/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

constexpr const char* kCodePage = "GBK";

bool isLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// Length of the input without a lead byte that lost its trail byte at the end.
qsizetype completeLength(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype width = isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + width > bytes.size()) {
            return i;
        }
        i += width;
    }
    return i;
}

}  // namespace

QString decodeAnsi(QByteArrayView bytes) {
    QStringDecoder decoder(kCodePage, QStringDecoder::Flag::Stateless);
    const qsizetype complete = completeLength(bytes);
    QString text = decoder.decode(bytes.first(complete));
    if (complete < bytes.size()) {
        // One replacement character stands for the single lead byte that was held back from the
        // decoder.
        text += QChar::ReplacementCharacter;
    }
    return text;
}

std::optional<QByteArray> encodeAnsi(QStringView text) {
    QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
    // The conversion happens when the result is turned into a QByteArray, so the type must be
    // spelled out here: with auto, hasError() would be asked before anything was encoded.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
