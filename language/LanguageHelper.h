#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QMenu;

namespace platform::db {
class Connection;
class DatabaseError;
}  // namespace platform::db

// Translates every user-visible text of the suite. Texts are written in the
// code in English (the base text) and looked up in the LanguageMap table of
// the language database; a text without translation stays as written.
//
// Process-wide and single-threaded: every member is static.
class VEK_EXPORT CLanguageHelper {
public:
    CLanguageHelper() = delete;

    // Opens the language database (mode 1: language.db, mode 2:
    // language.zdchain.db) and loads the dictionary. A failure is reported
    // once; look-ups then return the base texts.
    static void StartLanguageManager(int mode);
    static void StopLanguageManager();

    // The translation of `base` into `text`; false leaves the base text there.
    static bool GetLangString(const QString& base, QString& text);
    static QString GetLangString(const QString& base);

    static QString GetCurLanguage();
    // Makes `language` current when the dictionary has a column of that name
    // (any letter case; the column's own spelling is kept).
    static bool SetCurLanguage(const QString& language);
    // Loads the texts of group `type` besides the always-loaded group 0.
    static void SetLanguageType(std::uint32_t type);

    // Translates a menu in place, sub-menus included.
    static void UpdateMenuLang(QMenu* menu);

protected:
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
};
