/*
 * Keeps keyboard shortcuts in the ShortCuts table of the language database and moves them to and
 * from shortcut files. The methods that run queries share m_pConnection: each checks isConnected()
 * first, and hands a DatabaseError to closeAfterFailure instead of letting it escape. Row order,
 * given by ID, carries meaning, because look-ups and rebinding take a command's lowest ID while
 * deletion takes the highest. The file methods come in pairs, an outer one that asks for a path
 * and an inner one that works on an archive.
 */
#include "language/LanguageHelper.h"
#include "language/ShortcutFile.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/database/Database.h"
#include "platform/presenter/MessagePresenter.h"

#include <QDir>

using lexicor::ShortcutRecord;
using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Recordset;

std::vector<ACCEL> CLanguageHelper::m_aryAccel;

namespace {

// GetShortCuts spells the same -1 inside its SQL text, so the two must change together.
constexpr long kEverySet = -1;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kF1 = 112;
constexpr std::uint8_t kF12 = 123;

// The SetAcceleratorKey rule: the command's first binding in the set takes the
// key, else the binding is added at the end of the table.
void storeBinding(Connection& connection, long key, long mask, long command, long type) {
    // When the command has no row in the set, the inner SELECT yields NULL, ID = NULL matches
    // nothing and changed is 0, which leads to the INSERT.
    const int changed = connection.execute(
        QStringLiteral("UPDATE ShortCuts SET KeyValue = ?, KeyMask = ? WHERE ID = (SELECT ID FROM "
                       "ShortCuts WHERE KeyType = ? AND KeyCommand = ? ORDER BY ID LIMIT 1)"),
        {key, mask, type, command});
    if (changed == 0) {
        connection.execute(QStringLiteral("INSERT INTO ShortCuts (KeyValue, KeyMask, KeyCommand, "
                                          "KeyType) VALUES (?, ?, ?, ?)"),
                           {key, mask, command, type});
    }
}

void deleteSet(Connection& connection, long type) {
    if (type == kEverySet) {
        connection.execute(QStringLiteral("DELETE FROM ShortCuts"));
    } else {
        connection.execute(QStringLiteral("DELETE FROM ShortCuts WHERE KeyType = ?"), {type});
    }
}

// Rows with a zero or negative key, mask or command are read too, although GetShortCuts passes
// over them, so an export carries the whole table.
std::vector<ShortcutRecord> allRecords(Connection& connection) {
    std::vector<ShortcutRecord> records;
    for (Recordset rows =
             Recordset::open(connection, QStringLiteral("SELECT KeyValue, KeyMask, KeyCommand, "
                                                        "KeyType FROM ShortCuts ORDER BY ID"));
         !rows.isEOF(); rows.moveNext()) {
        records.push_back({rows.field(0).toInt(), rows.field(1).toInt(), rows.field(2).toInt(),
                           rows.field(3).toInt()});
    }
    return records;
}

// The mask plays no part in the text. Key 116 gives F and 116 - 112 + 1 = 5, while 111 and 124,
// the neighbours of the function keys, fall through to the characters o and |.
QString keyText(std::uint8_t key) {
    if (key == kEscape) {
        return QStringLiteral("ESC");
    }
    if (key >= kF1 && key <= kF12) {
        return QStringLiteral("F%1").arg(key - kF1 + 1);
    }
    return QString(QChar(char16_t{key}));
}

platform::FileRequest shortcutFileRequest(platform::FileDialogKind kind) {
    // The pattern is added after the translation, so a translated label cannot change which files
    // the dialog offers.
    return {kind, CLanguageHelper::GetLangString(u"Accelerator Files"_qs) + u" (*.ACK)"_qs,
            u"ACK"_qs};
}

}  // namespace

// Appends to what the caller already has in the table. A type of -1 makes the first SQL condition
// true for each row, and so it is bound twice, once per placeholder.
void CLanguageHelper::GetShortCuts(std::vector<ACCEL>& table, long type) {
    if (!isConnected()) {
        return;
    }
    try {
        // Rows gather here first, so a query that fails halfway leaves the caller's table as it
        // was.
        std::vector<ACCEL> usable;
        for (Recordset rows = Recordset::open(
                 *m_pConnection,
                 QStringLiteral("SELECT KeyValue, KeyMask, KeyCommand FROM ShortCuts WHERE (? = -1 "
                                "OR KeyType = ?) AND KeyValue > 0 AND KeyMask > 0 AND KeyCommand "
                                "> 0 ORDER BY ID"),
                 {type, type});
             !rows.isEOF(); rows.moveNext()) {
            // ACCEL takes the mask before the key, the reverse of the column order: the row 65, 3,
            // 40100 becomes {3, 65, 40100}.
            usable.push_back({static_cast<std::uint8_t>(rows.field(1).toInt64()),
                              static_cast<std::uint16_t>(rows.field(0).toInt64()),
                              static_cast<std::uint16_t>(rows.field(2).toInt64())});
        }
        table.insert(table.end(), usable.begin(), usable.end());
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
    }
}

bool CLanguageHelper::GetAcceleratorKey(std::uint32_t command, QString& text, std::uint32_t type) {
    // Cleared before any early return, so a false result comes with an empty text and not the
    // caller's old one.
    text.clear();
    if (!isConnected()) {
        return false;
    }
    try {
        const Recordset rows = Recordset::open(
            *m_pConnection,
            QStringLiteral("SELECT KeyValue FROM ShortCuts WHERE KeyCommand = ? AND KeyType = ? "
                           "ORDER BY ID LIMIT 1"),
            {std::int64_t{command}, std::int64_t{type}});
        if (rows.isEOF()) {
            return false;
        }
        // The cast keeps the low 8 bits, so a stored 372 is shown as 116, which is F5.
        text = keyText(static_cast<std::uint8_t>(rows.field(0).toInt64()));
        return true;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

// Returns 0 for an unbound key, a closed connection and a failed query alike. The type is compared
// as it stands, so -1 does not select all sets here.
long CLanguageHelper::GetAcceleratorCommand(long key, long mask, long type) {
    if (!isConnected()) {
        return 0;
    }
    try {
        const Recordset rows = Recordset::open(
            *m_pConnection,
            QStringLiteral(
                "SELECT KeyCommand FROM ShortCuts WHERE KeyValue = ? AND KeyMask = ? AND "
                "KeyType = ? ORDER BY ID LIMIT 1"),
            {key, mask, type});
        return rows.isEOF() ? 0 : rows.field(0).toInt64();
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return 0;
    }
}

// True covers both a changed and an added row. Other commands that hold the same key are left
// alone, and GetAcceleratorCommand then answers with the one of lowest ID.
bool CLanguageHelper::SetAcceleratorKey(long key, long mask, long command, long type) {
    if (!isConnected()) {
        return false;
    }
    try {
        storeBinding(*m_pConnection, key, mask, command, type);
        return true;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

// Removes the row of highest ID, while storeBinding rewrites the lowest, so an extra key goes
// before the first one. With no matching row MAX(ID) is NULL, nothing is deleted and the result is
// false.
bool CLanguageHelper::DelAcceleratorKey(long command, long type) {
    if (!isConnected()) {
        return false;
    }
    try {
        return m_pConnection->execute(
                   QStringLiteral("DELETE FROM ShortCuts WHERE ID = (SELECT MAX(ID) FROM ShortCuts "
                                  "WHERE KeyCommand = ? AND KeyType = ?)"),
                   {command, type}) > 0;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

// Succeeds even when the set holds no rows, unlike the overload that deletes a single command's
// key.
bool CLanguageHelper::DelAcceleratorKey(long type) {
    if (!isConnected()) {
        return false;
    }
    try {
        deleteSet(*m_pConnection, type);
        return true;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

bool CLanguageHelper::AcceleratorExport() {
    const QString path =
        platform::presentFileDialog(shortcutFileRequest(platform::FileDialogKind::Save));
    if (path.isEmpty()) {
        return false;
    }
    platform::ArchiveWriter archive;
    // The path is written only once the rows have been read, so a database failure leaves an
    // existing file untouched.
    return AcceleratorExport(archive) && platform::writeArchiveFile(path, archive);
}

bool CLanguageHelper::AcceleratorImport() {
    const QString path =
        platform::presentFileDialog(shortcutFileRequest(platform::FileDialogKind::Open));
    if (path.isEmpty()) {
        return false;
    }
    std::optional<platform::ArchiveReader> archive =
        platform::readArchiveFile(path, lexicor::kMaxShortcutFileBytes);
    // A file that yields no archive ends the import without a message from here; the box below is
    // for content that breaks the format.
    if (!archive) {
        return false;
    }
    try {
        return AcceleratorImport(*archive);
    } catch (const platform::ArchiveError&) {
        platform::MessageBox box;
        box.text = CLanguageHelper::GetLangString(u"The shortcut file %1 is not valid."_qs)
                       .arg(QDir::toNativeSeparators(path));
        box.icon = platform::BoxIcon::Warning;
        platform::presentMessage(box);
        return false;
    }
}

bool CLanguageHelper::AcceleratorExport(platform::ArchiveWriter& ar) {
    if (!isConnected()) {
        return false;
    }
    try {
        lexicor::writeShortcutFile(ar, allRecords(*m_pConnection));
        return true;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

bool CLanguageHelper::AcceleratorImport(platform::ArchiveReader& ar) {
    // Parsing finishes before the table is touched, so a malformed file throws to the caller while
    // the old shortcuts are still in place.
    const std::vector<ShortcutRecord> records = lexicor::readShortcutFile(ar);
    if (!isConnected()) {
        return false;
    }
    try {
        // Ties the delete and the inserts together. If one throws, the transaction is destroyed
        // uncommitted before the catch block closes the connection, and the old rows come back.
        platform::db::Transaction replacement(*m_pConnection);
        deleteSet(*m_pConnection, kEverySet);
        for (const ShortcutRecord& record : records) {
            // Going through storeBinding merges repeats: keys 65 and then 66 for command 40100 in
            // set 0 leave one row with 66.
            storeBinding(*m_pConnection, record.keyValue, record.keyMask, record.keyCommand,
                         record.keyType);
        }
        replacement.commit();
        return true;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}
