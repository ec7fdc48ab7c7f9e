#pragma once

#include "platform/support/Export.h"

#include "platform/storage/CompoundStream.h"
#include "platform/storage/StorageResult.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <span>

namespace platform {

// A new compound file whose root storage holds `streams`, in memory. Fails
// when a name is one the format cannot hold: empty, longer than 31 UTF-16
// units, holding one of / \ : !, or given twice (names compare without case
// in a compound file).
VEK_EXPORT StorageResult<QByteArray> compoundFileBytes(std::span<const CompoundStream> streams);

// Writes a compound file whose root holds `streams` into the open `file`,
// from its start and without a copy in memory, for a writer that puts the
// file in place itself; false with the reason in `problem`.
VEK_EXPORT bool writeCompoundFileInto(QFileDevice& file, std::span<const CompoundStream> streams,
                                      QString& problem);

// Puts a new compound file whose root holds `streams` in place of whatever
// `path` held, whole: the file is written beside it, synced and renamed over
// it, so that a failed or killed write leaves the earlier file as it was.
// Saving a document to its own path is this same replacement.
VEK_EXPORT StorageStatus writeCompoundFile(const QString& path,
                                           std::span<const CompoundStream> streams);

}  // namespace platform
