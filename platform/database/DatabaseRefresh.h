#pragma once

#include "platform/database/UserDatabase.h"

#include <QString>

#include <vector>

namespace platform::db {

// Brings the user's copy of a database up to the shipped file: the refreshed
// copy has the shipped schema and the shipped rows, and in each of
// `userTables` also the copy's rows as UserTable says. Columns that only one
// of the two schemas has are left out, so the shipped schema's defaults fill
// them.
//
// The new copy is built in one transaction on a temporary file beside the
// copy and renamed over it only when complete: a refresh that fails throws
// DatabaseError and leaves the copy as it was.
void refreshDatabase(const QString& copyPath, const QString& shippedPath,
                     const std::vector<UserTable>& userTables);

}  // namespace platform::db
