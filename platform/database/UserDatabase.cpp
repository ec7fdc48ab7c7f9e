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

}  // namespace

UserDatabaseCopy prepareUserDatabase(const QString& shippedFolder,
                                     const ShippedDatabase& database) {
    UserDatabaseCopy copy{seededCopy(shippedFolder, database.fileName), {}};
    if (!isSoundDatabase(copy.path)) {
        copy.damagedCopy = moveAside(copy.path);
        String_Print(kSource, __LINE__, kJournalError,
                     QStringLiteral("%1 is damaged; moved to %2 and replaced by the shipped file")
                         .arg(copy.path, copy.damagedCopy));
        seededCopy(shippedFolder, database.fileName);
        return copy;
    }
    // The build stamps each shipped file with a hash of its SQL text. A hash
    // has no order, so a copy whose stamp differs from the shipped file's
    // counts as older and is refreshed: after an update it takes the new
    // build's rows, and were an older build started again, its own.
    const QString shipped = withSeparator(shippedFolder) + database.fileName;
    if (QFileInfo::exists(shipped) && stampOf(copy.path) != stampOf(shipped)) {
        try {
            refreshDatabase(copy.path, shipped, database.userTables);
        } catch (const DatabaseError& failure) {
            String_Print(kSource, __LINE__, kJournalError,
                         QStringLiteral("%1 stays as it was, the refresh failed: %2")
                             .arg(copy.path, failure.message()));
        }
    }
    return copy;
}

}  // namespace platform::db
