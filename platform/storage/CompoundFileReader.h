#pragma once

#include "platform/support/Export.h"

#include "platform/storage/StorageResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// One stream of a compound file, read in order from its start, a piece at
// a time. It keeps what it reads from, so it may outlive the reader that
// opened it. One thread at a time.
class VEK_EXPORT CompoundStreamInput {
public:
    CompoundStreamInput(CompoundStreamInput&&) noexcept;
    CompoundStreamInput& operator=(CompoundStreamInput&&) noexcept;
    ~CompoundStreamInput();

    // The bytes the stream holds.
    qint64 size() const noexcept;
    // The stream's next `bytes.size()` bytes; false when fewer are left or
    // their blocks cannot be read.
    bool read(std::span<std::uint8_t> bytes);

private:
    friend class CompoundFileReader;
    struct Source;
    explicit CompoundStreamInput(std::unique_ptr<Source> source);

    std::unique_ptr<Source> m_source;
};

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
    // The same stream, to be read a piece at a time: a large stream needs no
    // copy of its own in memory. Fails as readStream does, but for blocks
    // that cannot be read, which fail the reads that meet them.
    StorageResult<CompoundStreamInput> openStream(QStringView name, qint64 maxBytes);

private:
    friend class CompoundStreamInput;
    struct Parts;
    explicit CompoundFileReader(std::unique_ptr<Parts> parts);
    // The reader over the parts' input.
    static StorageResult<CompoundFileReader> fromParts(std::unique_ptr<Parts> parts);

    // Shared with the streams opened, which read through its input.
    std::shared_ptr<Parts> m_parts;
};

}  // namespace platform
