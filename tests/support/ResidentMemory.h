#pragma once

#include <QFile>

#include <unistd.h>

#include <cstdint>

namespace vektest {

// The bytes of this process's memory that are in use (resident), as the
// kernel counts them: how much a step holds shows as the growth across it.
// 0 when the count cannot be read.
inline std::int64_t residentBytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The fields are the total size and the resident size, in pages.
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() < 2 ? 0 : fields[1].toLongLong() * sysconf(_SC_PAGESIZE);
}

}  // namespace vektest
