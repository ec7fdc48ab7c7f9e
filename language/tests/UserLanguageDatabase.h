#pragma once

#include "platform/folders/Folders.h"

#include <QString>

// The user's own language database, which the language tests reset and inspect.
inline QString userDatabasePath() {
    return platform::userDataFolder() + QStringLiteral("language.db");
}
