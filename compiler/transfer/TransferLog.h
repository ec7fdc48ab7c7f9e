#pragma once

#include "platform/support/Export.h"

#include <QFile>
#include <QString>

namespace compile {

// The transfer client's diagnosis log: each entry a time line and a text,
// appended and flushed at once. The file is readable by its owner alone and
// starts anew before it would grow past MaxBytes. It is best-effort: a log
// that cannot be opened is not written. Callers write step names and times,
// never what the user sent.
class VEK_EXPORT TransferLog {
public:
    static constexpr qint64 MaxBytes = qint64{1} << 20;

    // No log for an empty path.
    explicit TransferLog(const QString& path);

    void WriteLog(const QString& text);

private:
    QFile m_file;
};

}  // namespace compile
