/*
 * Turns bytes that arrive in arbitrary pieces into text lines. feed() appends to the pending
 * bytes, cuts out what is complete and keeps the unfinished rest for the next call; finish() hands
 * out that rest once the stream is over. Bytes are decoded only after a cut, so a character split
 * between two pieces is joined first.
 */
#include "platform/process/Utf8Lines.h"

namespace platform {
namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// Where an over-long line is cut: at most MaxLineBytes, never inside a character.
qsizetype cutOfLongLine(const QByteArray& pending) {
    qsizetype cut = Utf8Lines::MaxLineBytes;
    // pending[cut] is the first byte left behind; while it continues a character, the cut moves
    // back. With three-byte characters, byte 65536 is a second byte, so the cut becomes 65535.
    while (cut > 0 && isContinuationByte(pending[cut])) {
        --cut;
    }
    // Continuation bytes alone are not UTF-8; a cut of 0 would keep feed() looping for ever.
    return cut > 0 ? cut : Utf8Lines::MaxLineBytes;
}

QString lineText(QByteArrayView line) {
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return QString::fromUtf8(line);
}

}  // namespace

QStringList Utf8Lines::feed(QByteArrayView bytes) {
    m_pending.append(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        lines << lineText(QByteArrayView(m_pending).sliced(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    while (m_pending.size() > MaxLineBytes) {
        const qsizetype cut = cutOfLongLine(m_pending);
        lines << QString::fromUtf8(QByteArrayView(m_pending).first(cut));
        m_pending.remove(0, cut);
    }
    return lines;
}

std::optional<QString> Utf8Lines::finish() {
    if (m_pending.isEmpty()) {
        return std::nullopt;
    }
    const QString line = lineText(m_pending);
    m_pending.clear();
    return line;
}

}  // namespace platform
