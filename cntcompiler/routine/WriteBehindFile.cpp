/*
 * Counts the bytes written and starts their way to the disk in large runs.
 */
#include "cntcompiler/routine/WriteBehindFile.h"

#include "platform/support/Writeback.h"

namespace pellok {

WriteBehindFile::WriteBehindFile(const QString& name) : QFile(name) {}

qint64 WriteBehindFile::writeData(const char* data, qint64 length) {
    const qint64 written = QFile::writeData(data, length);
    const qint64 end = pos() + written;
    // The position does not yet include this write. A failed flush leaves m_started alone, so a
    // later write tries the whole run again.
    if (written > 0 && end - m_started >= Stride && flush()) {
        platform::startWriteback(handle(), m_started, end - m_started);
        m_started = end;
    }
    return written;
}

}  // namespace pellok
