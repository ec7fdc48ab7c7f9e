#pragma once

#include "platform/support/Export.h"

#include "platform/archive/Archive.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

// The whole file as an archive to read; empty when it is no regular file (a
// folder, a device or a pipe), holds more than `maxBytes` or cannot be read.
// Each kind of file states the most it can legally hold beside its reader.
VEK_EXPORT std::optional<ArchiveReader> readArchiveFile(const QString& path, qint64 maxBytes);

// Writes the archive through a temporary file renamed over `path`, so a failed
// write leaves an existing file as it was.
VEK_EXPORT bool writeArchiveFile(const QString& path, const ArchiveWriter& archive);

// Writes `bytes` through a temporary file renamed over `path` only when every
// byte reached the disk; a failed write leaves an existing file as it was and
// says why in `problem` (when given).
VEK_EXPORT bool writeFileAtomically(const QString& path, QByteArrayView bytes,
                                    QString* problem = nullptr);

}  // namespace platform
