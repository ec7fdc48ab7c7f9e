/*
 * Two places for a fetched body, memory and a file. Both expect begin(), then append() for each
 * piece, then finish(); a false from a step means the body is not kept.
 */
#include "platform/net/FetchSinks.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

bool MemorySink::begin(qint64 announced) {
    m_bytes.clear();
    // An announced length of 0 takes the spool as well.
    if (announced > 0) {
        m_bytes.reserve(announced);
        return true;
    }
    m_spool = std::make_unique<QTemporaryFile>(QDir::temp().filePath(u"fooXXXXXX"_qs));
    return m_spool->open();
}

bool MemorySink::append(QByteArrayView bytes) {
    if (m_spool) {
        return m_spool->write(bytes.data(), bytes.size()) == bytes.size();
    }
    m_bytes.append(bytes);
    return true;
}

bool MemorySink::finish() {
    if (!m_spool) {
        return true;
    }
    const bool read = m_spool->seek(0);
    m_bytes = read ? m_spool->readAll() : QByteArray();
    m_spool.reset();
    return read;
}

FileSink::FileSink(const QString& target) : m_file(target) {}

bool FileSink::begin(qint64 /*announced*/) {
    // QSaveFile writes its temporary file beside the target, so the folder must exist before
    // open().
    return QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath()) &&
           m_file.open(QIODevice::WriteOnly);
}

bool FileSink::append(QByteArrayView bytes) {
    m_written += bytes.size();
    return m_file.write(bytes.data(), bytes.size()) == bytes.size();
}

bool FileSink::finish() {
    // Only here does the new file take the target's place.
    return m_file.commit();
}

}  // namespace platform
