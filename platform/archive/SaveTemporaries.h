#pragma once

#include "platform/support/Export.h"

#include <QFileDevice>
#include <QString>

// A save writes the new file beside the one it replaces, under the file's
// name followed by a dot and six letters or digits ("SWEATER.VEK.aB3xYz"),
// and renames it over the file at the end; a save that is killed leaves that
// temporary behind. While a save lives it holds the kernel's lock on its
// temporary, which goes with the process however that ends.
namespace platform {

// Marks `file`, the open temporary of a save, as that of a live save.
VEK_EXPORT void holdSaveTemporary(const QFileDevice& file);

// Removes the temporaries that killed saves of `path` left: regular files of
// exactly that name form beside it, that no save holds and that have not
// changed for a minute (a save takes its lock just after creating the file).
VEK_EXPORT void removeStaleSaveTemporaries(const QString& path);

}  // namespace platform
