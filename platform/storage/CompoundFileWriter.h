#pragma once

#include "platform/support/Export.h"

#include "platform/archive/Archive.h"
#include "platform/storage/CompoundStream.h"
#include "platform/storage/StorageResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <span>

namespace platform {

// The most bytes a compound file of this writer takes whose root holds
// `streams` streams of `streamBytes` bytes together: its header, each
// stream's blocks with a block's rounding and small-stream tables, the
// directory, and the allocation tables over all of these and themselves.
constexpr qint64 compoundFileBytesAtMost(qint64 streamBytes, qint64 streams) {
    constexpr qint64 kBlock = 512;
    constexpr qint64 kEntriesPerTableBlock = kBlock / 4;
    constexpr qint64 kTableBlocksInHeader = 109;
    constexpr qint64 kEntriesPerDirectoryBlock = kBlock / 128;
    const qint64 listed = (streamBytes + kBlock - 1) / kBlock + 3 * streams +
                          (streams + 1 + kEntriesPerDirectoryBlock - 1) / kEntriesPerDirectoryBlock;
    qint64 tables = 0;
    for (;;) {
        const qint64 fat = (listed + tables + kEntriesPerTableBlock - 1) / kEntriesPerTableBlock;
        const qint64 overflow = fat > kTableBlocksInHeader
                                    ? (fat - kTableBlocksInHeader + kEntriesPerTableBlock - 2) /
                                          (kEntriesPerTableBlock - 1)
                                    : 0;
        if (fat + overflow <= tables) {
            return kBlock * (1 + listed + tables);
        }
        tables = fat + overflow;
    }
}

// A new compound file whose root storage holds `streams`, in memory. Fails
// when a name is one the format cannot hold: empty, longer than 31 UTF-16
// units, holding one of / \ : !, or given twice (names compare without case
// in a compound file).
VEK_EXPORT StorageResult<QByteArray> compoundFileBytes(std::span<const CompoundStream> streams);

// Writes a compound file whose root holds `streams` onto the open `device`,
// from its start and without a copy in memory, for a writer that puts the
// file in place itself; false with the reason in `problem`. The device takes
// the file's blocks in order and then a seek back to its header.
VEK_EXPORT bool writeCompoundFileInto(QIODevice& device, std::span<const CompoundStream> streams,
                                      QString& problem);

// A stream whose bytes `write` puts into the archive it is given. They go to
// the file in pieces as they are written, never all in memory at once;
// `write` returns false when the stream cannot be written.
struct ArchiveStream {
    QString name;
    std::function<bool(ArchiveWriter& archive)> write;
};

// The same, the root holding `first` and then `rest`. The file holds the
// same bytes as when `first` had been written into memory and given with
// `rest`. What `first.write` throws comes through, the file half written.
VEK_EXPORT bool writeCompoundFileInto(QIODevice& device, const ArchiveStream& first,
                                      std::span<const CompoundStream> rest, QString& problem);

// Puts a new compound file whose root holds `streams` in place of whatever
// `path` held, whole: the file is written beside it, synced and renamed over
// it, so that a failed or killed write leaves the earlier file as it was.
// Saving a document to its own path is this same replacement.
VEK_EXPORT StorageStatus writeCompoundFile(const QString& path,
                                           std::span<const CompoundStream> streams);

}  // namespace platform
