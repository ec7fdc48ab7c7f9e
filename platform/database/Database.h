#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform::db {

// Every failing database operation throws this; the text is what the
// database engine said, ready to be shown, and the engine's result code when
// the engine failed (0 otherwise).
class VEK_EXPORT DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int engineCode = 0);
    const QString& message() const { return m_message; }
    // True when the engine found the file damaged or no database at all, as
    // opposed to a file it could not reach (locked, missing, unreadable).
    bool isDamagedFile() const;

private:
    QString m_message;
    int m_engineCode = 0;
};

// One column value. NULL is told apart from every other value.
class VEK_EXPORT Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

    Value() = default;
    Value(std::int64_t v) : m_value(v) {}        // NOLINT(google-explicit-constructor)
    Value(int v) : m_value(std::int64_t{v}) {}   // NOLINT(google-explicit-constructor)
    Value(double v) : m_value(v) {}              // NOLINT(google-explicit-constructor)
    Value(QString v) : m_value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    Value(const char16_t* v) : m_value(QString::fromUtf16(v)) {}  // NOLINT
    Value(QByteArray v) : m_value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    static Value null() { return {}; }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    // Conversions as the engine converts: NULL reads as 0, false or an empty text;
    // a text reads as the number it starts with. toInt throws DatabaseError for a
    // value outside the 32-bit range rather than handing out a wrong number.
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    bool toBool() const;
    QString toString() const;
    // A long-binary value; no value when it is NULL or empty.
    std::optional<QByteArray> toBytes() const;

    const Storage& storage() const { return m_value; }
    bool operator==(const Value&) const = default;

private:
    Storage m_value;
};

using Parameters = std::vector<Value>;

class Recordset;
class Statement;

// A connection to one database file.
class VEK_EXPORT Connection {
public:
    enum class Mode { ReadOnly, ReadWrite };

    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file; throws DatabaseError when it cannot be opened.
    void open(const QString& path, Mode mode = Mode::ReadWrite);
    // Makes a new empty database file and opens it for reading and writing;
    // throws DatabaseError when the file exists already or cannot be made.
    void create(const QString& path);
    bool isOpen() const { return m_db != nullptr; }
    // Closes the file; a record set still open on it fails from then on.
    void close();

    // Runs one statement whose values are bound to its '?' parameters in order;
    // there must be exactly one value per parameter and no second statement.
    // Returns the number of rows changed.
    int execute(const QString& sql, const Parameters& parameters = {});

    // The ID the last stored new row received.
    std::int64_t lastInsertId() const;

    // The column names of a table as its schema spells them; throws when there
    // is no such table.
    QStringList columnNames(const QString& table);

    sqlite3* handle() const { return m_db.get(); }

private:
    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };

    std::unique_ptr<sqlite3, Closer> m_db;
};

// Quotes a name as an SQL identifier. Only ever use it on names that were
// checked against the schema (Connection::columnNames).
VEK_EXPORT QString quoteIdentifier(const QString& name);

// Changes stored together or not at all: what is done while it lives is rolled
// back unless commit() is reached. Writers take the database at once
// (BEGIN IMMEDIATE), so a busy database fails before anything changes.
class VEK_EXPORT Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_committed = false;
};

// The rows of a query, all read when it opens (a static cursor: the count is
// exact and moving never touches the database). A record set opened on a
// table can also add, change and delete rows. It keeps a pointer to its
// connection, which must outlive it.
class VEK_EXPORT Recordset {
public:
    Recordset() = default;

    // Read-only rows of any query.
    static Recordset open(Connection& connection, const QString& sql,
                          const Parameters& parameters = {});

    // Rows of one table that can be edited. `condition` (may be empty) is the
    // text after WHERE, with '?' parameters; `order` the text after ORDER BY.
    // `table` must name a table of the database.
    static Recordset openTable(Connection& connection, const QString& table,
                               const QString& condition = {}, const Parameters& parameters = {},
                               const QString& order = {});

    bool isOpen() const { return m_open; }
    void close();

    // Cursor; BOF and EOF as a static cursor reports them: an empty set is at
    // BOF and EOF, moving past the last row reaches EOF. Moving stores a pending
    // edit first (as update does); moveNext at EOF throws.
    bool isBOF() const;
    bool isEOF() const;
    void moveFirst();
    void moveNext();
    void moveLast();
    int recordCount() const;

    // Fields of the current row.
    int fieldCount() const;
    const QString& fieldName(int position) const;
    const Value& field(int position) const;
    const Value& field(const QString& name) const;  // name compared without case
    bool hasField(const QString& name) const;
    void setField(const QString& name, const Value& value);

    // Editing (table record sets only). addNew starts a new row that update
    // stores (the new row becomes current and its ID is filled) and
    // cancelUpdate abandons; setField on an existing row is stored by update,
    // which writes only the fields set. After update a row holds the values
    // the table stored. deleteCurrent deletes the row at once; the cursor then
    // stands on the row that followed it (EOF after the last), and the first
    // moveNext after a delete stays there, so both `while (!isEOF())
    // deleteCurrent();` and a delete-then-moveNext walk visit every row.
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();

private:
    struct Row {
        std::int64_t rowId = 0;
        std::vector<Value> values;
    };
    // A new row, or a copy of the current row, with the fields set on it.
    struct Edit {
        Row row;
        std::vector<bool> changed;
        bool isNew = false;
    };

    // Reads all rows of `statement`; a table's rows come with their rowid first.
    Recordset(Connection& connection, Statement& statement, QString table);

    int fieldIndex(const QString& name) const;
    bool hasCurrentRow() const;
    const Row& currentRow() const;
    void requireCurrentRow() const;
    void requireEditable() const;
    Row storeEdit(const Edit& edit) const;
    void storePendingEdit();

    Connection* m_connection = nullptr;
    QString m_table;
    QStringList m_names;
    std::vector<Row> m_rows;
    std::optional<Edit> m_edit;
    int m_position = 0;
    bool m_stayOnNextMove = false;
    bool m_open = false;
};

}  // namespace platform::db
