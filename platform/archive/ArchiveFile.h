#pragma once

#include "platform/support/Export.h"

#include "platform/archive/Archive.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The whole file as an archive to read; empty when it is no regular file (a
// folder, a device or a pipe), holds more than `maxBytes` or cannot be read.
// Each kind of file states the most it can legally hold beside its reader.
VEK_EXPORT std::optional<ArchiveReader> readArchiveFile(const QString& path, qint64 maxBytes);

// Writes all of `bytes` into `device`; false when it refuses some, the
// reason in its errorString(). A write that runs out of room takes what fits
// without an error; writing the rest again makes what stopped it (a full
// disk, a size limit) the device's error.
VEK_EXPORT bool writeWhole(QIODevice& device, QByteArrayView bytes);

// Writes the archive through a temporary file renamed over `path`, so a failed
// write leaves an existing file as it was.
VEK_EXPORT bool writeArchiveFile(const QString& path, const ArchiveWriter& archive);

// Writes `bytes` through a temporary file renamed over `path` only when every
// byte reached the disk; a failed write leaves an existing file as it was and
// says why in `problem` (when given).
VEK_EXPORT bool writeFileAtomically(const QString& path, QByteArrayView bytes,
                                    QString* problem = nullptr);

// Writes into the temporary file that `path` will be. Returns false, with the
// reason in `problem`, when it could not write everything.
using FileWriting = std::function<bool(QFileDevice& file, QString& problem)>;

// The same for a file that `write` fills: renamed over `path` only when
// `write` succeeded and every byte reached the disk.
VEK_EXPORT bool writeFileAtomicallyWith(const QString& path, const FileWriting& write,
                                        QString* problem = nullptr);

}  // namespace platform
