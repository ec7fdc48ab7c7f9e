/*
 * Wraps one prepared SQLite statement from its text to its result values. The constructor compiles
 * the text, refuses empty or multiple statements and binds the values, so a Statement that exists
 * is ready to run. Each step that returns true makes one row current, and value and values copy
 * that row out before the next step. Engine failures leave through throwEngineError, which reads
 * the message from the connection.
 */
#include "platform/database/Statement.h"
#include "platform/support/Overloaded.h"

#include <sqlite3.h>

#include <variant>

namespace platform::db {
namespace {

// Only one statement runs per call, so that a second one can never slip in.
bool isBlank(const char* tail) {
    // A trailing semicolon or white space passes, but a comment after the semicolon does not:
    // "SELECT 1; -- note" is refused.
    for (; *tail != '\0'; ++tail) {
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r') {
            return false;
        }
    }
    return true;
}

}  // namespace

void throwEngineError(sqlite3* db) {
    // The engine keeps only the latest error of a connection, so this must run before another call
    // on the same handle.
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

// The handle is borrowed: the connection still owns it and the caller must not close it.
sqlite3* openHandle(const Connection& connection) {
    if (!connection.isOpen()) {
        throw DatabaseError(QStringLiteral("The database is not open."));
    }
    return connection.handle();
}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

Statement::Statement(const Connection& connection, const QString& sql, const Parameters& parameters)
    : m_db(openHandle(connection)) {
    // Kept in a variable because tail points into these bytes and is read after the compile.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int result =
        sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &prepared, &tail);
    m_statement.reset(prepared);
    if (result != SQLITE_OK) {
        throwEngineError(m_db);
    }
    // Text holding only blanks or comments compiles without an error but yields no statement.
    if (!m_statement) {
        throw DatabaseError(QStringLiteral("The statement is empty."));
    }
    if (!isBlank(tail)) {
        throw DatabaseError(QStringLiteral("Only one statement can be run at a time."));
    }
    bind(parameters);
}

void Statement::bind(const Parameters& parameters) {
    sqlite3_stmt* statement = m_statement.get();
    // This is the highest parameter number, not the count of question marks: ?1 used twice takes
    // one value, and ?3 alone takes three.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (static_cast<std::size_t>(expected) != parameters.size()) {
        throw DatabaseError(QStringLiteral("The statement takes %1 values, but %2 were given.")
                                .arg(expected)
                                .arg(parameters.size()));
    }
    // The engine numbers parameters from 1 and the vector from 0, so parameter 2 takes
    // parameters[1].
    for (int index = 1; index <= expected; ++index) {
        const Value& parameter = parameters[static_cast<std::size_t>(index - 1)];
        const int result = std::visit(
            Overloaded{[&](std::monostate) { return sqlite3_bind_null(statement, index); },
                       [&](std::int64_t v) { return sqlite3_bind_int64(statement, index, v); },
                       [&](double v) { return sqlite3_bind_double(statement, index, v); },
                       [&](const QString& v) {
                           const QByteArray utf8 = v.toUtf8();
                           // SQLITE_TRANSIENT makes the engine copy the bytes, which are gone when
                           // this lambda returns. A null pointer would bind NULL, so a null text
                           // is passed as "" and stays an empty text.
                           return sqlite3_bind_text64(statement, index,
                                                      utf8.isNull() ? "" : utf8.constData(),
                                                      static_cast<sqlite3_uint64>(utf8.size()),
                                                      SQLITE_TRANSIENT, SQLITE_UTF8);
                       },
                       [&](const QByteArray& v) {
                           // An empty array stays an empty value, never NULL.
                           return v.isEmpty()
                                      ? sqlite3_bind_zeroblob(statement, index, 0)
                                      : sqlite3_bind_blob64(statement, index, v.constData(),
                                                            static_cast<sqlite3_uint64>(v.size()),
                                                            SQLITE_TRANSIENT);
                       }},
            parameter.storage());
        if (result != SQLITE_OK) {
            throwEngineError(m_db);
        }
    }
}

bool Statement::step() {
    // Once this has returned false the caller has to stop, because a further step would run the
    // statement again from the start.
    switch (sqlite3_step(m_statement.get())) {
        case SQLITE_ROW:
            return true;
        case SQLITE_DONE:
            return false;
        default:
            throwEngineError(m_db);
    }
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_statement.get());
}

// Passing the same first column here and to values keeps names and values aligned; 1 skips a
// leading rowid.
QStringList Statement::columnNames(int first) const {
    QStringList names;
    for (int column = first; column < columnCount(); ++column) {
        names.append(QString::fromUtf8(sqlite3_column_name(m_statement.get(), column)));
    }
    return names;
}

std::vector<Value> Statement::values(int first) const {
    std::vector<Value> row;
    for (int column = first; column < columnCount(); ++column) {
        row.push_back(value(column));
    }
    return row;
}

// Valid only while a row is current, that is after step returned true. The type is taken from the
// stored value, not from the column's declaration, so one column can give different types in
// different rows.
Value Statement::value(int column) const {
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            // The braces fix the type: where the engine's 64-bit integer is a different type from
            // std::int64_t, the bare value would match several Value constructors equally well.
            return std::int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The length is asked for after the text, since fetching the text may convert it and
            // the byte count must be that of the UTF-8 form. The string is a copy, as the engine's
            // pointer lasts only until the next step.
            return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            // For an empty blob the engine returns a null pointer and length 0. The result is
            // still a byte array value, distinct from NULL.
            return QByteArray(bytes, sqlite3_column_bytes(statement, column));
        }
        default:
            return Value::null();
    }
}

}  // namespace platform::db
