#include "platform/database/UserDatabase.h"

#include "platform/database/Database.h"
#include "platform/database/DatabaseRefresh.h"
#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace platform::db {
namespace {

const QString kSource = QStringLiteral("UserDatabase");

// The engine's rollback journal beside a database file.
const QString kJournalSuffix = QStringLiteral("-journal");

// A file that the engine opens and whose quick check passes. An empty file is
// not sound either, though the engine would take it for an empty database.
// Throws when the engine cannot tell (the file is locked or out of reach):
// that is no damage, and the file must stay where it is.
bool isSoundDatabase(const QString& path) {
    if (QFileInfo(path).size() == 0) {
        return false;
    }
    try {
        Connection connection;
        connection.open(path);
        const Recordset check =
            Recordset::open(connection, QStringLiteral("PRAGMA quick_check(1)"));
        return !check.isEOF() && check.field(0).toString() == u"ok";
    } catch (const DatabaseError& failure) {
        if (failure.isDamagedFile()) {
            return false;
        }
        throw;
    }
}

void moveFile(const QString& from, const QString& to) {
    if (!QFile::rename(from, to)) {
        throw DatabaseError(QStringLiteral("Cannot move \"%1\" to \"%2\".").arg(from, to));
    }
}

// Moves a damaged copy to NAME.damaged-DATE beside it, numbered on (-2, -3 ...)
// rather than over an earlier one, and returns the new path. A journal left
// beside the copy goes with it: the engine would play it into the fresh copy.
QString moveAside(const QString& path) {
    const QString stem = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int number = 2; QFileInfo::exists(target) || QFileInfo::exists(target + kJournalSuffix);
         ++number) {
        target = stem + u'-' + QString::number(number);
    }
    moveFile(path, target);
    if (QFileInfo::exists(path + kJournalSuffix)) {
        moveFile(path + kJournalSuffix, target + kJournalSuffix);
    }
    return target;
}

QString seededCopy(const QString& shippedFolder, const QString& fileName) {
    QString error;
    QString path = seedUserFile(shippedFolder, fileName, &error);
    if (path.isEmpty()) {
        throw DatabaseError(error);
    }
    return path;
}

int stampOf(const QString& path) {
    Connection connection;
    connection.open(path, Connection::Mode::ReadOnly);
    return Recordset::open(connection, QStringLiteral("PRAGMA user_version")).field(0).toInt();
}

// Whether the copy has every table of the shipped file. A copy of the
// shipped stamp has them unless something else dropped one, and every
// look-up of a missing table would fail at each start. Columns may differ:
// readers handle a dictionary without a language's column.
bool hasShippedTables(const QString& copyPath, const QString& shippedPath) {
    Connection connection;
    connection.open(copyPath, Connection::Mode::ReadOnly);
    connection.execute(QStringLiteral("ATTACH DATABASE ? AS shipped"), {shippedPath});
    const Recordset missing = Recordset::open(
        connection,
        QStringLiteral("SELECT 1 FROM shipped.sqlite_master AS t WHERE t.type = 'table' "
                       "AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND NOT EXISTS "
                       "(SELECT 1 FROM main.sqlite_master AS k WHERE k.type = 'table' "
                       "AND k.name = t.name COLLATE NOCASE) LIMIT 1"));
    return missing.isEOF();
}

// Moves the damaged copy aside, says so in the journal and seeds a fresh one.
UserDatabaseCopy replaceDamagedCopy(const QString& shippedFolder, const QString& fileName,
                                    const QString& path) {
    UserDatabaseCopy copy{path, moveAside(path)};
    String_Print(kSource, __LINE__, kJournalError,
                 QStringLiteral("%1 is damaged; moved to %2 and replaced by the shipped file")
                     .arg(copy.path, copy.damagedCopy));
    seededCopy(shippedFolder, fileName);
    return copy;
}

}  // namespace

UserDatabaseCopy prepareUserDatabase(const QString& shippedFolder,
                                     const ShippedDatabase& database) {
    const QString path = seededCopy(shippedFolder, database.fileName);
    if (!isSoundDatabase(path)) {
        return replaceDamagedCopy(shippedFolder, database.fileName, path);
    }
    const QString shipped = withSeparator(shippedFolder) + database.fileName;
    if (!QFileInfo::exists(shipped)) {
        return {path, {}};
    }
    // The build stamps each shipped file with a hash of its SQL text. A hash
    // has no order, so a copy whose stamp differs from the shipped file's
    // counts as older and is refreshed: after an update it takes the new
    // build's schema and rows, and were an older build started again, its own.
    if (stampOf(path) == stampOf(shipped)) {
        if (!hasShippedTables(path, shipped)) {
            return replaceDamagedCopy(shippedFolder, database.fileName, path);
        }
        return {path, {}};
    }
    try {
        refreshDatabase(path, shipped, database.userTables);
    } catch (const DatabaseError& failure) {
        String_Print(kSource, __LINE__, kJournalError,
                     QStringLiteral("%1 stays as it was, the refresh failed: %2")
                         .arg(path, failure.message()));
    }
    return {path, {}};
}

}  // namespace platform::db
