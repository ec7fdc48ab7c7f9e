#include "cntcompiler/routine/WriteBehindFile.h"

#include <fcntl.h>

namespace pellok {

WriteBehindFile::WriteBehindFile(const QString& name) : QFile(name) {}

// A write-back that cannot start is no fault: the sync at the commit writes
// whatever is left and tells a failure.
qint64 WriteBehindFile::writeData(const char* data, qint64 length) {
    const qint64 written = QFile::writeData(data, length);
    const qint64 end = pos() + written;
    if (written > 0 && end - m_started >= Stride && flush()) {
        ::sync_file_range(handle(), m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
        m_started = end;
    }
    return written;
}

}  // namespace pellok
