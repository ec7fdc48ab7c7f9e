#pragma once

#include "platform/database/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

// Throws the engine's message for the last failure on `db`.
[[noreturn]] void throwEngineError(sqlite3* db);

// The handle of an open connection; throws when it is closed.
sqlite3* openHandle(const Connection& connection);

// One prepared statement with its values bound, finalized however it is left.
class Statement {
public:
    Statement(const Connection& connection, const QString& sql, const Parameters& parameters);

    // Runs to the next row: true while a row is ready, false when done.
    bool step();

    // Names and values of the columns from `first` on.
    QStringList columnNames(int first) const;
    std::vector<Value> values(int first) const;
    Value value(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };

    void bind(const Parameters& parameters);
    int columnCount() const;

    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

}  // namespace platform::db
