/*
 * Opens SQLite files and serves query results as in-memory row sets whose edits are written back
 * one row at a time. Connection owns the engine handle; once a file is open, SQL runs through
 * Statement, which binds the values and turns engine errors into DatabaseError. Recordset reads
 * its rows while it is constructed. After that, setField and addNew fill m_edit, and update passes
 * it to storeEdit and puts the row the table returned into m_rows. The table name doubles as the
 * mark of an editable set. Transaction brackets several writes on one connection.
 */
#include "platform/database/Database.h"

#include "platform/database/Statement.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace platform::db {
namespace {

// How long a statement waits for another process's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

// Both texts go in through one arg call, so a path that itself contains %2 is not filled in a
// second time.
DatabaseError cannotOpen(const QString& path, const char* reason, int engineCode) {
    return DatabaseError(QStringLiteral("Cannot open the database file \"%1\": %2")
                             .arg(path, QString::fromUtf8(reason)),
                         engineCode);
}

// The table's name as the schema spells it; nothing else is ever placed into
// a statement as a table name.
QString schemaTableName(const Connection& connection, const QString& table) {
    // NOCASE folds ASCII letters only. Asking for "items" finds a table created as "Items" and
    // returns that spelling; a view is not found.
    Statement statement(
        connection,
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {table});
    if (!statement.step()) {
        throw DatabaseError(QStringLiteral("The database has no table \"%1\".").arg(table));
    }
    return statement.value(0).toString();
}

void runToEnd(Statement& statement) {
    while (statement.step()) {
    }
}

}  // namespace

DatabaseError::DatabaseError(const QString& message, int engineCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_engineCode(engineCode) {}

bool DatabaseError::isDamagedFile() const {
    // The primary result code is the low byte of an extended one.
    const int primary = m_engineCode & 0xFF;
    // SQLITE_CORRUPT_VTAB, for example, is 267, and 267 & 0xFF is 11, which is SQLITE_CORRUPT. An
    // error raised without an engine code carries 0 and gives false.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Doubles the quotes inside the name and wraps the result in quotes: a"b becomes "a""b".
QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Connection

void Connection::Closer::operator()(sqlite3* db) const noexcept {
    // With statements still unfinalized, close_v2 defers the real close until the last of them is
    // finalized, so a Statement may outlive its connection's handle.
    sqlite3_close_v2(db);
}

Connection::~Connection() = default;
Connection::Connection(Connection&& other) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept = default;

void Connection::open(const QString& path, Mode mode) {
    if (!QFileInfo::exists(path)) {
        throw DatabaseError(QStringLiteral("The database file \"%1\" does not exist.").arg(path));
    }
    sqlite3* opened = nullptr;
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int result =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &opened, flags, nullptr);
    // The engine usually hands out a handle even when opening fails, and that handle must be
    // closed too. It is therefore owned before the result is checked.
    std::unique_ptr<sqlite3, Closer> db(opened);
    if (result != SQLITE_OK) {
        throw cannotOpen(path, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(result), result);
    }
    // Set before the schema is read, so that this first read also waits for a lock.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // The engine reads the file only when a statement needs it: read the
    // schema now, so that a file that is no database fails here.
    if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        throw cannotOpen(path, sqlite3_errmsg(db.get()), sqlite3_extended_errcode(db.get()));
    }
    // Assigned last: a failed open leaves an earlier connection in place, while a successful one
    // closes it.
    m_db = std::move(db);
}

void Connection::create(const QString& path) {
    QFile file(path);
    // NewOnly makes the call fail when the file exists, so existing data is not truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw DatabaseError(QStringLiteral("Cannot create the database file \"%1\": %2")
                                .arg(path, file.errorString()));
    }
    file.close();
    // The engine takes a file of zero bytes as an empty database, so the new file passes the
    // schema read in open.
    open(path, Mode::ReadWrite);
}

void Connection::close() {
    m_db.reset();
}

int Connection::execute(const QString& sql, const Parameters& parameters) {
    // Built first because its constructor throws on a closed connection, before the null handle
    // could reach the engine calls below.
    Statement statement(*this, sql, parameters);
    // The running total is compared because the engine's count for the last change keeps its old
    // value after statements such as BEGIN. The difference is 0 for those, and it includes rows
    // changed by triggers.
    const sqlite3_int64 before = sqlite3_total_changes64(m_db.get());
    runToEnd(statement);
    return static_cast<int>(sqlite3_total_changes64(m_db.get()) - before);
}

std::int64_t Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(openHandle(*this));
}

QStringList Connection::columnNames(const QString& table) {
    Statement statement(*this, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                        {schemaTableName(*this, table)});
    QStringList names;
    while (statement.step()) {
        names.append(statement.value(0).toString());
    }
    return names;
}

// Recordset

Recordset::Recordset(Connection& connection, Statement& statement, QString table)
    : m_connection(&connection), m_table(std::move(table)), m_open(true) {
    // A table's query puts the rowid in result column 0, so its fields start at 1. For columns a
    // and b the result is rowid, a, b, and a becomes field 0. Other queries have no such column,
    // and their rows keep rowId 0.
    const int firstField = m_table.isEmpty() ? 0 : 1;
    m_names = statement.columnNames(firstField);
    while (statement.step()) {
        const std::int64_t rowId = firstField == 0 ? 0 : statement.value(0).toInt64();
        m_rows.push_back(Row{rowId, statement.values(firstField)});
    }
}

Recordset Recordset::open(Connection& connection, const QString& sql,
                          const Parameters& parameters) {
    Statement statement(connection, sql, parameters);
    return Recordset(connection, statement, {});
}

Recordset Recordset::openTable(Connection& connection, const QString& table,
                               const QString& condition, const Parameters& parameters,
                               const QString& order) {
    const QString name = schemaTableName(connection, table);
    // The rowid is what update and deleteCurrent later find the row by. A table declared WITHOUT
    // ROWID has none, so the statement fails for it.
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoteIdentifier(name);
    if (!condition.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + condition;
    }
    if (!order.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + order;
    }
    Statement statement(connection, sql, parameters);
    return Recordset(connection, statement, name);
}

void Recordset::close() {
    *this = Recordset();
}

bool Recordset::isBOF() const {
    // Nothing moves before the first row, so only an empty set is at BOF.
    return m_rows.empty();
}

bool Recordset::isEOF() const {
    return m_position >= recordCount();
}

void Recordset::moveFirst() {
    // Must come before the position changes: update writes an edited row back at m_position, and
    // moves the cursor itself after storing a new row.
    storePendingEdit();
    m_position = 0;
    m_stayOnNextMove = false;
}

void Recordset::moveNext() {
    storePendingEdit();
    // Uses up the mark left by deleteCurrent. With rows A, B, C and B deleted at position 1, C
    // slides to 1; this call stays on C and the next one reaches EOF. Returning before the row
    // check also lets moveNext pass after the last row was deleted.
    if (std::exchange(m_stayOnNextMove, false)) {
        return;
    }
    requireCurrentRow();
    ++m_position;
}

void Recordset::moveLast() {
    storePendingEdit();
    // An empty set gets position 0, which counts as EOF, and not -1.
    m_position = std::max(0, recordCount() - 1);
    m_stayOnNextMove = false;
}

int Recordset::recordCount() const {
    return static_cast<int>(m_rows.size());
}

int Recordset::fieldCount() const {
    return static_cast<int>(m_names.size());
}

const QString& Recordset::fieldName(int position) const {
    if (position < 0 || position >= fieldCount()) {
        throw DatabaseError(QStringLiteral("There is no field at position %1.").arg(position));
    }
    return m_names[position];
}

const Value& Recordset::field(int position) const {
    // Called for its range check alone.
    fieldName(position);
    return currentRow().values[static_cast<std::size_t>(position)];
}

const Value& Recordset::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) {
        throw DatabaseError(QStringLiteral("There is no field \"%1\".").arg(name));
    }
    return field(index);
}

bool Recordset::hasField(const QString& name) const {
    return fieldIndex(name) >= 0;
}

void Recordset::setField(const QString& name, const Value& value) {
    requireEditable();
    const int index = fieldIndex(name);
    if (index < 0) {
        throw DatabaseError(QStringLiteral("There is no field \"%1\".").arg(name));
    }
    // The first field set on an existing row copies that row, and m_rows stays untouched until
    // update. After addNew an edit is already there, so no current row is needed.
    if (!m_edit) {
        requireCurrentRow();
        const auto fields = static_cast<std::size_t>(fieldCount());
        m_edit =
            Edit{m_rows[static_cast<std::size_t>(m_position)], std::vector<bool>(fields), false};
    }
    m_edit->row.values[static_cast<std::size_t>(index)] = value;
    m_edit->changed[static_cast<std::size_t>(index)] = true;
}

void Recordset::addNew() {
    requireEditable();
    storePendingEdit();
    const auto fields = static_cast<std::size_t>(fieldCount());
    // The fields read as NULL until they are set. The changed flags, not the values, tell
    // storeEdit what to write, so a field set to NULL is written while an unset one gets its
    // default.
    m_edit = Edit{Row{0, std::vector<Value>(fields)}, std::vector<bool>(fields), true};
    m_stayOnNextMove = false;
}

void Recordset::update() {
    requireEditable();
    if (!m_edit) {
        return;
    }
    // If storeEdit throws, neither m_rows nor m_edit has changed, so the caller can correct the
    // edit and try again or cancel it. A new row goes to the end of the set, whatever order the
    // query asked for.
    if (m_edit->isNew) {
        m_rows.push_back(storeEdit(*m_edit));
        m_position = recordCount() - 1;
    } else if (std::ranges::any_of(m_edit->changed, std::identity{})) {
        m_rows[static_cast<std::size_t>(m_position)] = storeEdit(*m_edit);
    }
    m_edit.reset();
}

void Recordset::cancelUpdate() {
    // Nothing has been written yet and addNew did not move the cursor, so the row that was current
    // before is current again.
    m_edit.reset();
}

void Recordset::deleteCurrent() {
    requireEditable();
    // The cursor still points at an older row while a new one is being filled, and that older row
    // would be the one deleted.
    if (m_edit && m_edit->isNew) {
        throw DatabaseError(QStringLiteral("A new row is being added: store or cancel it first."));
    }
    requireCurrentRow();
    const auto current = m_rows.begin() + m_position;
    // The table comes first: if this throws, the row and any pending edit of it stay in memory.
    m_connection->execute(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_table)),
        {current->rowId});
    m_edit.reset();
    m_rows.erase(current);
    m_stayOnNextMove = true;
}

int Recordset::fieldIndex(const QString& name) const {
    // When a query returns two columns of the same name, the first one is found; the other can be
    // reached by position only.
    for (int index = 0; index < fieldCount(); ++index) {
        if (m_names[index].compare(name, Qt::CaseInsensitive) == 0) {
            return index;
        }
    }
    return -1;
}

bool Recordset::hasCurrentRow() const {
    return m_position < recordCount();
}

const Recordset::Row& Recordset::currentRow() const {
    // A pending edit hides the stored row, so fields read back what was just set, even on a new
    // row in an empty set.
    if (m_edit) {
        return m_edit->row;
    }
    requireCurrentRow();
    return m_rows[static_cast<std::size_t>(m_position)];
}

void Recordset::requireCurrentRow() const {
    if (!hasCurrentRow()) {
        throw DatabaseError(QStringLiteral("There is no current row."));
    }
}

void Recordset::requireEditable() const {
    // The name is empty for sets made by open, and for closed or default-constructed ones.
    if (m_table.isEmpty()) {
        throw DatabaseError(QStringLiteral("This record set cannot be changed."));
    }
}

// Writes the fields set on the edit and reads back the row as the table
// stored it, with its new ID and the defaults of the fields left unset.
Recordset::Row Recordset::storeEdit(const Edit& edit) const {
    QStringList columns;
    Parameters values;
    // Names and values are collected in step, so the placeholders match by order. With b and d
    // changed, the text is SET "b" = ?, "d" = ? WHERE rowid = ?, and the values are b, d and the
    // row's ID.
    for (std::size_t index = 0; index < edit.changed.size(); ++index) {
        if (edit.changed[index]) {
            columns.append(quoteIdentifier(m_names[static_cast<qsizetype>(index)]));
            values.push_back(edit.row.values[index]);
        }
    }
    const QString table = quoteIdentifier(m_table);
    QString sql;
    if (!edit.isNew) {
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(table, columns.join(QStringLiteral(" = ?, ")));
        values.push_back(edit.row.rowId);
    } else if (columns.isEmpty()) {
        // SQLite does not accept an empty column list, so a new row with no field set needs this
        // form.
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    } else {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }
    Statement statement(*m_connection, sql + QStringLiteral(" RETURNING rowid, *"), values);
    if (!statement.step()) {
        throw DatabaseError(QStringLiteral("The row to be changed is no longer in the table."));
    }
    // The rowid comes from the result because an edit may have set the key column that is the
    // rowid; later changes must find the row by its new one.
    Row stored{statement.value(0).toInt64(), statement.values(1)};
    // Outside a transaction the change is committed when the statement finishes, so an error at
    // that point is reported here.
    runToEnd(statement);
    return stored;
}

void Recordset::storePendingEdit() {
    // The check is needed here because update throws on a read-only set, which must still be able
    // to move.
    if (m_edit) {
        update();
    }
}

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    // If this throws, the object was never constructed and its destructor does not run, so no
    // ROLLBACK is sent.
    m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (m_committed) {
        return;
    }
    // An exception leaving a destructor would end the program.
    try {
        m_connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // A failed statement may have ended the transaction already.
    }
}

void Transaction::commit() {
    m_connection.execute(QStringLiteral("COMMIT"));
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    m_committed = true;
}

}  // namespace platform::db
