#include "platform/database/DatabaseRefresh.h"

#include "platform/database/Database.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

namespace platform::db {
namespace {

// The schema name under which the user's copy is attached to the new file.
const QString kCopySchema = QStringLiteral("userCopy");

// The columns of `table` in `schema`; none when the schema has no such table.
QStringList tableColumns(Connection& connection, const QString& schema, const QString& table) {
    QStringList names;
    for (Recordset columns = Recordset::open(
             connection, QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
             {table, schema});
         !columns.isEOF(); columns.moveNext()) {
        names.append(columns.field(0).toString());
    }
    return names;
}

// The one key column of `table`; throws when its key has more columns or none.
QString keyColumn(Connection& connection, const QString& table) {
    const Recordset key = Recordset::open(
        connection, QStringLiteral("SELECT name FROM pragma_table_info(?, 'main') WHERE pk > 0"),
        {table});
    if (key.recordCount() != 1) {
        throw DatabaseError(
            QStringLiteral("The table \"%1\" has no single key column to match rows by.")
                .arg(table));
    }
    return key.field(0).toString();
}

// Copies rows of one user table from the attached copy into the new file.
class UserRowCopy {
public:
    UserRowCopy(Connection& fresh, const QString& table) : m_fresh(fresh), m_table(table) {
        const QStringList copyColumns = tableColumns(fresh, kCopySchema, table);
        for (const QString& column : tableColumns(fresh, QStringLiteral("main"), table)) {
            if (copyColumns.contains(column, Qt::CaseInsensitive)) {
                m_columns.append(column);
            }
        }
    }

    // False when either file has no such table.
    bool hasColumns() const { return !m_columns.isEmpty(); }

    // Sets `columns`, those of them that both files have, of every shipped
    // row to the copy's values in the copy's row of the same key.
    void update(const QString& key, const QStringList& columns) const {
        QStringList kept;
        for (const QString& column : columns) {
            if (m_columns.contains(column, Qt::CaseInsensitive)) {
                kept.append(quoteIdentifier(column));
            }
        }
        if (kept.isEmpty()) {
            return;
        }
        const QString list = kept.join(QStringLiteral(", "));
        const QString table = quoteIdentifier(m_table);
        const QString keyName = quoteIdentifier(key);
        m_fresh.execute(
            QStringLiteral("UPDATE main.%1 SET (%2) = (SELECT %2 FROM %3.%1 AS kept WHERE "
                           "kept.%4 = %1.%4) WHERE %4 IN (SELECT %4 FROM %3.%1)")
                .arg(table, list, kCopySchema, keyName));
    }

    // `verb` and `condition` are the statement's own text, never outside input.
    void insert(const QString& verb, const QString& condition,
                const QStringList& leftOut = {}) const {
        QStringList columns;
        for (const QString& column : m_columns) {
            if (!leftOut.contains(column, Qt::CaseInsensitive)) {
                columns.append(quoteIdentifier(column));
            }
        }
        const QString list = columns.join(QStringLiteral(", "));
        m_fresh.execute(QStringLiteral("%1 INTO main.%2 (%3) SELECT %3 FROM %4.%2 WHERE %5")
                            .arg(verb, quoteIdentifier(m_table), list, kCopySchema, condition));
    }

private:
    Connection& m_fresh;
    QString m_table;
    QStringList m_columns;
};

void carryUserRows(Connection& fresh, const UserTable& table) {
    const UserRowCopy rows(fresh, table.name);
    if (!rows.hasColumns()) {
        return;
    }
    if (!table.userColumns.isEmpty()) {
        rows.update(keyColumn(fresh, table.name), table.userColumns);
        return;
    }
    const QString replace = QStringLiteral("INSERT OR REPLACE");
    if (table.addedRows.isEmpty()) {
        rows.insert(replace, QStringLiteral("1"));
        return;
    }
    const QString added = u'(' + table.addedRows + u')';
    rows.insert(replace, added + QStringLiteral(" IS NOT TRUE"));
    // An added row keeps its key unless a row held it before the first added
    // row came in; then the engine gives it the next free one.
    const QString keyName = keyColumn(fresh, table.name);
    const QString key = quoteIdentifier(keyName);
    fresh.execute(QStringLiteral("CREATE TEMP TABLE takenKeys AS SELECT %1 AS taken FROM main.%2")
                      .arg(key, quoteIdentifier(table.name)));
    const QString addedRows =
        QStringLiteral("%1 IS TRUE AND %2 %3 IN (SELECT taken FROM temp.takenKeys) ORDER BY %2");
    rows.insert(QStringLiteral("INSERT"), addedRows.arg(added, key, QStringLiteral("NOT")));
    rows.insert(QStringLiteral("INSERT"), addedRows.arg(added, key, QString()), {keyName});
    fresh.execute(QStringLiteral("DROP TABLE temp.takenKeys"));
}

void writeShippedFile(QTemporaryFile& fresh, const QString& shippedPath) {
    QFile shipped(shippedPath);
    if (!shipped.open(QIODevice::ReadOnly)) {
        throw DatabaseError(
            QStringLiteral("Cannot read \"%1\": %2").arg(shippedPath, shipped.errorString()));
    }
    const QByteArray bytes = shipped.readAll();
    if (shipped.error() != QFileDevice::NoError || !fresh.open() ||
        fresh.write(bytes) != bytes.size() || !fresh.flush()) {
        throw DatabaseError(
            QStringLiteral("Cannot write \"%1\": %2").arg(fresh.fileName(), fresh.errorString()));
    }
    fresh.close();
}

}  // namespace

void refreshDatabase(const QString& copyPath, const QString& shippedPath,
                     const std::vector<UserTable>& userTables) {
    QTemporaryFile fresh(copyPath + QStringLiteral(".refresh-XXXXXX"));
    writeShippedFile(fresh, shippedPath);
    {
        Connection connection;
        connection.open(fresh.fileName());
        connection.execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kCopySchema), {copyPath});
        Transaction transaction(connection);
        for (const UserTable& table : userTables) {
            carryUserRows(connection, table);
        }
        transaction.commit();
    }
    QFile::setPermissions(fresh.fileName(), QFile::permissions(copyPath));
    // POSIX rename replaces the copy in one step.
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(),
                    QFile::encodeName(copyPath).constData()) != 0) {
        throw DatabaseError(QStringLiteral("Cannot replace \"%1\".").arg(copyPath));
    }
    fresh.setAutoRemove(false);
}

}  // namespace platform::db
