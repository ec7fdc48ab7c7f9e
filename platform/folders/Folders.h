#pragma once

#include "platform/folders/FolderRules.h"
#include "platform/support/Export.h"

#include <QString>

namespace platform {

// The file of the loaded module (program or shared library) that holds
// `address`, and its folder. Empty when the address lies in no module.
VEK_EXPORT QString modulePath(const void* address);
VEK_EXPORT QString moduleFolder(const void* address);

// The per-user copy of a file shipped in `shippedFolder`. A missing copy is
// made first (written beside its final name and renamed, so a half-written
// copy never stands). Returns the copy's path, or an empty string with
// `error` set when the file can be neither found nor copied.
VEK_EXPORT QString seedUserFile(const QString& shippedFolder, const QString& fileName,
                                QString* error);

}  // namespace platform
