#pragma once

#include "language/Accel.h"
#include "platform/support/Export.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

namespace platform::db {
class Connection;
class DatabaseError;
}  // namespace platform::db

// Translates every user-visible text of the suite. Texts are written in the
// code in English (the base text) and looked up in the LanguageMap table of
// the language database; a text without translation stays as written.
//
// It also keeps the user's shortcut keys in the ShortCuts table of the same
// database: one row per binding of a key (KeyValue, KeyMask) to a command
// (KeyCommand) within a set of bindings (KeyType; 0 = drawing actions). A type
// of -1 means every set where a member says so.
//
// Process-wide and single-threaded: every member is static.
class VEK_EXPORT CLanguageHelper {
public:
    CLanguageHelper() = delete;

    // Opens the language database (mode 1: language.db, mode 2:
    // language.zdchain.db) and loads the dictionary. The per-user copy is
    // prepared first: seeded, replaced when damaged, refreshed when the
    // program ships another one. A failure is reported once; look-ups then
    // return the base texts.
    static void StartLanguageManager(int mode);
    static void StopLanguageManager();
    // Where the start moved a damaged copy of the database before replacing
    // it; empty when it did not. Handed out once: Lexicor starts before the
    // editor can show a box, so the editor tells the user when it can.
    static QString TakeDamagedCopyPath();

    // The translation of `base` into `text`; false leaves the base text there.
    static bool GetLangString(const QString& base, QString& text);
    static QString GetLangString(const QString& base);

    static QString GetCurLanguage();
    // Makes `language` current when the dictionary has a column of that name
    // (any letter case; the column's own spelling is kept).
    static bool SetCurLanguage(const QString& language);
    // Loads the texts of group `type` besides the always-loaded group 0.
    static void SetLanguageType(std::uint32_t type);

    // Translates a menu in place, sub-menus included. An item is translated
    // from the base text it showed before its first translation, so a menu
    // can be translated again into another language; a text the program set
    // since is the item's new base text.
    static void UpdateMenuLang(QMenu* menu);
    // The same for one item (a menu's title is the text of its menu action).
    static void UpdateItemLang(QAction* item);

    // Appends the usable bindings (key, mask and command all above 0) of set
    // `type`, or of every set for -1, in table order; `table` is not emptied.
    static void GetShortCuts(std::vector<ACCEL>& table, long type);
    // The text of the key bound to `command` in set `type` ("A", "F5", "ESC");
    // false with an empty text when there is none.
    static bool GetAcceleratorKey(std::uint32_t command, QString& text, std::uint32_t type);
    // The command bound to the key in set `type`; 0 when there is none.
    static long GetAcceleratorCommand(long key, long mask, long type);
    // Binds the key to `command` in set `type`: the command's first binding in
    // the set takes the key, or a new binding is added.
    static bool SetAcceleratorKey(long key, long mask, long command, long type);
    // Deletes the last binding of `command` in set `type`; false when it has none.
    static bool DelAcceleratorKey(long command, long type);
    // Deletes every binding of set `type`, or of every set for -1.
    static bool DelAcceleratorKey(long type);
    // Save the whole table to a shortcut file (.ACK), and replace the whole
    // table by one; each asks the user for the file and is false when the
    // dialog is cancelled or the file cannot be written or read. A file that
    // is not valid is reported and changes nothing.
    static bool AcceleratorExport();
    static bool AcceleratorImport();

    // The application's accelerator table; Lexicor itself never fills it.
    static std::vector<ACCEL> m_aryAccel;

protected:
    // The shortcut file of the whole table, appended to `ar`.
    static bool AcceleratorExport(platform::ArchiveWriter& ar);
    // Replaces the whole table by the file's bindings, at once or not at all.
    // Throws platform::ArchiveError for a file it refuses; the table is then
    // unchanged.
    static bool AcceleratorImport(platform::ArchiveReader& ar);

    static void GetModulePath();
    static void InitLangDict();
    static bool IsSupportLanguage(const QString& language);
    static bool IsSupportType();

    static bool m_bInited;
    static std::uint32_t m_nType;
    static std::unique_ptr<platform::db::Connection> m_pConnection;
    static QString m_strLangTable;
    static QString m_strLangField;
    static QString m_strDllPath;
    static std::map<QString, QString> m_langDict;

private:
    static bool isConnected();
    static QString columnSpelling(const QString& name);
    static void reportFailure(int line, const QString& text);
    static void closeAfterFailure(int line, const platform::db::DatabaseError& error);

    static QString m_damagedCopy;
};

// The translation of a text the code writes in English (`u"Save"` or a QString).
VEK_EXPORT QString Translated(QStringView base);
// Each of `bases` translated; an empty one stays empty.
VEK_EXPORT QStringList TranslatedEach(const QStringList& bases);

// The text with its "%d" (or "%ld") places filled in order by `numbers`; a
// translated text is never used as a format.
VEK_EXPORT QString FillNumbers(QString text, std::initializer_list<qint64> numbers);
