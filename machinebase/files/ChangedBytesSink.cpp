#include "machinebase/files/ChangedBytesSink.h"

#include "platform/archive/ArchiveFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace stitchbed {
namespace {

// The earlier file is read in pieces of this size, both for comparing and
// for copying what matched; an encoder writes in much smaller ones.
constexpr qint64 kPieceBytes = qint64{1} << 20;

}  // namespace

ChangedBytesSink::ChangedBytesSink(const QString& earlier, QFile& copy)
    : m_earlier(earlier), m_copy(copy) {
    const QFileInfo info(earlier);
    m_comparing = info.isFile() && !info.isSymLink() &&
                  m_earlier.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool ChangedBytesSink::finish() {
    if (m_comparing && m_matched == m_earlier.size()) {
        m_unchanged = true;
        return true;
    }
    // The earlier file goes on past the new one's end.
    return !m_comparing || diverge();
}

qint64 ChangedBytesSink::readData(char*, qint64) {
    return -1;
}

qint64 ChangedBytesSink::writeData(const char* data, qint64 size) {
    const qint64 same = m_comparing ? matchingBytes(data, size) : 0;
    if (same == size) {
        return size;
    }
    if (m_comparing && !diverge()) {
        return -1;
    }
    return put(data + same, size - same) ? size : -1;
}

qint64 ChangedBytesSink::matchingBytes(const char* data, qint64 size) {
    qint64 same = 0;
    while (same < size) {
        if (m_matched == m_windowStart + m_window.size() && !refillWindow()) {
            return same;
        }
        const qint64 inWindow = m_matched - m_windowStart;
        const qint64 count = std::min(size - same, m_window.size() - inWindow);
        if (std::memcmp(data + same, m_window.constData() + inWindow,
                        static_cast<std::size_t>(count)) != 0) {
            return same;
        }
        same += count;
        m_matched += count;
    }
    return same;
}

bool ChangedBytesSink::refillWindow() {
    m_windowStart = m_matched;
    m_window.resize(kPieceBytes);
    const qint64 got = m_earlier.read(m_window.data(), kPieceBytes);
    m_window.resize(std::max<qint64>(got, 0));
    return got > 0;
}

bool ChangedBytesSink::diverge() {
    m_comparing = false;
    m_window.clear();
    if (!m_earlier.seek(0)) {
        setErrorString(m_earlier.errorString());
        return false;
    }
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    for (qint64 left = m_matched; left > 0;) {
        const qint64 got = m_earlier.read(piece.data(), std::min(left, kPieceBytes));
        if (got <= 0) {
            setErrorString(m_earlier.errorString());
            return false;
        }
        if (!put(piece.constData(), got)) {
            return false;
        }
        left -= got;
    }
    return true;
}

bool ChangedBytesSink::put(const char* data, qint64 size) {
    if (!platform::writeWhole(m_copy, QByteArrayView(data, size))) {
        setErrorString(m_copy.errorString());
        return false;
    }
    return true;
}

}  // namespace stitchbed
