#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform::db {

// Every failing database operation throws this; the text is what the
// database engine said, ready to be shown.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One column value. NULL is told apart from every other value.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

    Value() = default;
    Value(std::int64_t v) : m_value(v) {}  // NOLINT(google-explicit-constructor)
    Value(int v) : m_value(std::int64_t{v}) {}  // NOLINT(google-explicit-constructor)
    Value(double v) : m_value(v) {}  // NOLINT(google-explicit-constructor)
    Value(QString v) : m_value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    Value(const char16_t* v) : m_value(QString::fromUtf16(v)) {}  // NOLINT
    Value(QByteArray v) : m_value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    static Value null() { return {}; }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    // Conversions as the engine converts: NULL reads as 0, false or an empty text.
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

// A connection to one database file.
class Connection {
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
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs one statement whose values are bound to its '?' parameters in order.
    // Returns the number of rows changed.
    int execute(const QString& sql, const Parameters& parameters = {});

    // The ID the last stored new row received.
    std::int64_t lastInsertId() const;

    // The column names of a table as its schema spells them; throws when there
    // is no such table.
    QStringList columnNames(const QString& table);

    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Quotes a name as an SQL identifier. Only ever use it on names that were
// checked against the schema (Connection::columnNames).
QString quoteIdentifier(const QString& name);

// The rows of a query, all read when it opens (a static cursor: the count is
// exact and moving never touches the database). A record set opened on a
// table can also add, change and delete rows.
class Recordset {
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

    // Cursor; BOF and EOF as a static cursor reports them.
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
    // cancelUpdate abandons; setField on an existing row is stored by update.
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();

private:
    struct Row {
        std::int64_t rowId = 0;
        std::vector<Value> values;
        std::vector<bool> changed;
    };

    int fieldIndex(const QString& name) const;
    const Row& currentRow() const;
    void requireEditable() const;

    Connection* m_connection = nullptr;
    QString m_table;
    QStringList m_names;
    std::vector<Row> m_rows;
    std::optional<Row> m_newRow;
    int m_position = 0;
    bool m_open = false;
};

}  // namespace platform::db
