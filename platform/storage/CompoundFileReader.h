#pragma once

#include "platform/support/Export.h"

#include "platform/storage/StorageResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace platform {

// A compound file (OLE structured storage) whose root storage's streams can
// be listed and read. A file is read where the streams are, never whole: a
// stream read is its one copy in memory. Nothing it reads is trusted:
// a damaged file gives an error, never a crash, and no stream is read that
// holds more than its reader allows. One thread at a time.
class VEK_EXPORT CompoundFileReader {
public:
    // The compound file at `path`. Fails when it is no regular file (missing,
    // a folder, a device or a pipe), holds more than `maxFileBytes`, cannot
    // be read or is no compound file.
    static StorageResult<CompoundFileReader> open(const QString& path, qint64 maxFileBytes);
    // The compound file that `bytes` hold; fails when they hold none.
    static StorageResult<CompoundFileReader> fromBytes(QByteArray bytes);

    CompoundFileReader(CompoundFileReader&&) noexcept;
    CompoundFileReader& operator=(CompoundFileReader&&) noexcept;
    ~CompoundFileReader();

    // The names of the root storage's streams, in the file's order; the
    // storages inside the root are left out.
    QStringList streamNames();

    // The whole content of the root's stream `name` (names compare with
    // case). Fails when the root has no such stream, the stream holds more
    // than `maxBytes` or its blocks cannot be read.
    StorageResult<QByteArray> readStream(QStringView name, qint64 maxBytes);

private:
    struct Parts;
    explicit CompoundFileReader(std::unique_ptr<Parts> parts);
    // The reader over the parts' input.
    static StorageResult<CompoundFileReader> fromParts(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> m_parts;
};

}  // namespace platform
