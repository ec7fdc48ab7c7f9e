#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace platform {

// The folders the suite reads and writes. Each folder path ends in '/'.
//
// Settings:        $VEK_CONFIG_DIR, else $XDG_CONFIG_HOME/Morvalt VEK/
// Per-user data:   $VEK_DATA_DIR,   else $XDG_DATA_HOME/Morvalt VEK/
// Logs:            $XDG_STATE_HOME/Morvalt VEK/
// The folders are created on first use.
VEK_EXPORT QString userConfigFolder();
VEK_EXPORT QString userDataFolder();
VEK_EXPORT QString userStateFolder();

// The file of the loaded module (program or shared library) that holds
// `address`, and its folder. Empty when the address lies in no module.
VEK_EXPORT QString modulePath(const void* address);
VEK_EXPORT QString moduleFolder(const void* address);

// The folder of the running program's executable file (whatever module asks).
// Empty when the executable cannot be found.
VEK_EXPORT QString programFolder();

// The per-user copy of a file shipped in `shippedFolder`. A missing copy is
// made first (written beside its final name and renamed, so a half-written
// copy never stands). Returns the copy's path, or an empty string with
// `error` set when the file can be neither found nor copied.
VEK_EXPORT QString seedUserFile(const QString& shippedFolder, const QString& fileName,
                                QString* error);

}  // namespace platform
