#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::db {

// A table the running program writes to: its rows are the user's and outlive
// a refresh of the copy. Rows are matched by the table's key (its primary key
// or unique columns): a copy's row replaces the shipped row of the same key,
// so the user's version stands, and a row whose key the shipped table lacks
// is added.
struct UserTable {
    QString name;
    // The condition (SQL text after WHERE) that tells the rows the user added
    // apart from shipped rows the user may have changed; empty when the table
    // does not tell them apart. An added row is never matched with a shipped
    // one: when the shipped table has taken its key meanwhile, it is stored
    // under a new key. Such a table needs a single INTEGER PRIMARY KEY.
    QString addedRows = {};
    // For a table of shipped rows in which the user edits only some columns:
    // those columns. The copy's values of them go onto the shipped row of the
    // same key, and the rows themselves follow the shipped table. Empty when
    // whole rows are the user's. Such a table needs a single key column.
    QStringList userColumns = {};
};

// A database that the program ships and each user works on a copy of. Every
// table that is not one of `userTables` is reference data and follows the
// shipped file.
struct ShippedDatabase {
    QString fileName;
    std::vector<UserTable> userTables;
};

// The per-user copy, ready to be opened.
struct UserDatabaseCopy {
    QString path;
    // Where a damaged copy was moved before a fresh one replaced it; empty
    // when the copy was sound. The caller tells the user.
    QString damagedCopy;
};

// Makes the per-user copy of `database` (shipped in `shippedFolder`) ready:
// a missing copy is seeded; a copy that is no sound database, or that lacks a
// table of the shipped file of its own stamp, is moved aside and seeded anew; a copy whose stamp differs from the shipped file's is
// refreshed (see refreshDatabase). A refresh that fails is written to the
// journal and the copy is used as it was, to be tried again at the next
// start. Throws DatabaseError when there is no copy that can be opened.
VEK_EXPORT UserDatabaseCopy prepareUserDatabase(const QString& shippedFolder,
                                                const ShippedDatabase& database);

}  // namespace platform::db
