/*
 * Translates the program's texts through a dictionary held in memory and filled from a language
 * database. StartLanguageManager opens the user's copy of the database and settles the language
 * column, then InitLangDict loads that column's texts under upper-case base texts. GetLangString
 * answers from the dictionary first and queries a single row on a miss, and the menu functions go
 * through it. A change of language or text group empties the dictionary and loads it again. Every
 * database error caught here goes through closeAfterFailure, which drops the connection, so later
 * look-ups have only the texts already loaded.
 */
#include "language/LanguageHelper.h"

#include "platform/database/Database.h"
#include "platform/database/UserDatabase.h"
#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"
#include "platform/presenter/MessagePresenter.h"

#include <QMenu>

#include <utility>

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Parameters;
using platform::db::Recordset;

bool CLanguageHelper::m_bInited = false;
// Bit n stands for text group n + 1; group 0 has no bit because InitLangDict adds it itself.
std::uint32_t CLanguageHelper::m_nType = 0;
std::unique_ptr<Connection> CLanguageHelper::m_pConnection;
QString CLanguageHelper::m_strLangTable;
// Used as a column name when rows are read, so it has to name a column the dictionary table really
// has.
QString CLanguageHelper::m_strLangField;
QString CLanguageHelper::m_strDllPath;
std::map<QString, QString> CLanguageHelper::m_langDict;
QString CLanguageHelper::m_damagedCopy;

namespace {

const QString kSource = QStringLiteral("LanguageHelper");
const QString kEnglish = QStringLiteral("English");
const QString kBase = QStringLiteral("Base");
const QString kType = QStringLiteral("Type");

// An empty name marks an unknown mode, which StartLanguageManager reports before it touches any
// database.
QString databaseFileName(int mode) {
    switch (mode) {
        case 1:
            return QStringLiteral("language.db");
        case 2:
            return QStringLiteral("language.zdchain.db");
        default:
            return {};
    }
}

// Entries are stored and looked up through this one function, so "Save" and "SAVE" share an entry.
// A key built any other way would miss.
QString dictionaryKey(const QString& base) {
    return base.toUpper();
}

// The shortcut keys are the user's; the dictionary follows the shipped file.
platform::db::ShippedDatabase shippedDatabase(const QString& fileName) {
    return {fileName, {{QStringLiteral("ShortCuts")}}};
}

// The current language's text of a row, or English where it has none; null
// when the row carries no text at all.
QString rowText(const Recordset& rows, const QString& languageField) {
    const platform::db::Value& text = rows.field(languageField);
    if (!text.isNull()) {
        return text.toString();
    }
    if (rows.hasField(kEnglish) && !rows.field(kEnglish).isNull()) {
        return rows.field(kEnglish).toString();
    }
    // Null, unlike a merely empty text, tells the callers to treat the row as untranslated and
    // store nothing for it.
    return {};
}

}  // namespace

void CLanguageHelper::StartLanguageManager(int mode) {
    m_strLangField = QStringLiteral("Chinese");
    m_strLangTable = QStringLiteral("LanguageMap");
    GetModulePath();

    const QString fileName = databaseFileName(mode);
    if (fileName.isEmpty()) {
        reportFailure(__LINE__, QStringLiteral("unknown language database %1").arg(mode));
        return;
    }
    try {
        const platform::db::UserDatabaseCopy copy =
            platform::db::prepareUserDatabase(m_strDllPath, shippedDatabase(fileName));
        m_damagedCopy = copy.damagedCopy;
        // Opened in a local first, so an open that throws never puts a half-opened connection into
        // the shared member.
        auto connection = std::make_unique<Connection>();
        connection->open(copy.path);
        // Has to come before columnSpelling, which reads the schema through the shared connection
        // and finds no column without it.
        m_pConnection = std::move(connection);
        // The start language stands only when the dictionary has its column.
        const QString field = columnSpelling(m_strLangField);
        m_strLangField = field.isEmpty() ? kEnglish : field;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return;
    }
    InitLangDict();
    m_bInited = true;
}

// Does nothing unless a start ran to its end. Afterwards both the dictionary and the connection
// are gone, so look-ups give back the base text.
void CLanguageHelper::StopLanguageManager() {
    if (!m_bInited) {
        return;
    }
    m_langDict.clear();
    m_pConnection.reset();
}

bool CLanguageHelper::GetLangString(const QString& base, QString& text) {
    // Set before any return, so each failing path below leaves the caller with the base text.
    text = base;
    const QString key = dictionaryKey(base);
    if (m_langDict.empty()) {
        InitLangDict();
    }
    if (const auto found = m_langDict.find(key); found != m_langDict.end()) {
        text = found->second;
        return true;
    }
    if (!isConnected()) {
        return false;
    }
    // Reaches rows that the dictionary did not load, such as those of a group not selected. The
    // base text is compared as written here, not in upper case. A text found is kept for the next
    // call, while a miss is not remembered and is queried again.
    try {
        const Recordset rows =
            Recordset::open(*m_pConnection,
                            QStringLiteral("SELECT * FROM %1 WHERE Base = ?")
                                .arg(platform::db::quoteIdentifier(m_strLangTable)),
                            {base});
        if (rows.isEOF()) {
            return false;
        }
        const QString translated = rowText(rows, m_strLangField);
        if (translated.isNull()) {
            return false;
        }
        m_langDict[key] = translated;
        text = translated;
        return true;
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

QString CLanguageHelper::GetLangString(const QString& base) {
    QString text;
    // The result can be ignored because the base text is already in place when the look-up fails.
    GetLangString(base, text);
    return text;
}

QString Translated(QStringView base) {
    return CLanguageHelper::GetLangString(base.toString());
}

QStringList TranslatedEach(const QStringList& bases) {
    QStringList texts;
    for (const QString& base : bases) {
        texts << (base.isEmpty() ? base : Translated(base));
    }
    return texts;
}

QString CLanguageHelper::TakeDamagedCopyPath() {
    return std::exchange(m_damagedCopy, {});
}

QString CLanguageHelper::GetCurLanguage() {
    return m_strLangField;
}

bool CLanguageHelper::SetCurLanguage(const QString& language) {
    const QString field = columnSpelling(language);
    if (field.isEmpty()) {
        return false;
    }
    // Choosing the current language again, in any letter case, keeps the loaded dictionary.
    if (field.compare(m_strLangField, Qt::CaseInsensitive) != 0) {
        m_strLangField = field;
        // InitLangDict only adds and overwrites, so without this, texts of the old language would
        // remain wherever the new one has none.
        m_langDict.clear();
        InitLangDict();
    }
    return true;
}

void CLanguageHelper::SetLanguageType(std::uint32_t type) {
    if (type == 0 || !IsSupportType()) {
        return;
    }
    // Group 5, for example, sets bit 4, which InitLangDict turns back into 5 for its query.
    const std::uint32_t bit = 1u << ((type - 1) % 32);
    if ((m_nType & bit) != 0) {
        return;
    }
    m_nType |= bit;
    m_langDict.clear();
    InitLangDict();
}

void CLanguageHelper::UpdateMenuLang(QMenu* menu) {
    if (menu == nullptr) {
        return;
    }
    for (QAction* item : menu->actions()) {
        // An item without text is passed over together with any sub-menu it has.
        if (item->text().isEmpty()) {
            continue;
        }
        UpdateItemLang(item);
        if (QMenu* subMenu = item->menu()) {
            UpdateMenuLang(subMenu);
        }
    }
}

void CLanguageHelper::UpdateItemLang(QAction* item) {
    static constexpr char kBaseText[] = "lexicorBaseText";
    static constexpr char kGivenText[] = "lexicorGivenText";
    QString base = item->text();
    // Suppose "Save" was shown as "Speichern". The item still shows the text given last time, so
    // the stored "Save" is looked up again rather than "Speichern". If the shown text differs, the
    // program has changed it, and it becomes the new base.
    if (item->property(kBaseText).isValid() && item->property(kGivenText).toString() == base) {
        base = item->property(kBaseText).toString();
    }
    const QString text = GetLangString(base);
    item->setProperty(kBaseText, base);
    item->setProperty(kGivenText, text);
    item->setText(text);
}

void CLanguageHelper::GetModulePath() {
    // The function's own address serves as the mark of the module whose folder is wanted.
    m_strDllPath = platform::moduleFolder(reinterpret_cast<const void*>(&GetModulePath));
}

void CLanguageHelper::InitLangDict() {
    if (!isConnected()) {
        return;
    }
    try {
        QString sql =
            QStringLiteral("SELECT * FROM %1").arg(platform::db::quoteIdentifier(m_strLangTable));
        Parameters types;
        // A table without a Type column is loaded whole. Otherwise group 0 and the selected groups
        // are bound as parameters: with bits 0 and 2 set the values are 0, 1 and 3, and the
        // condition reads "Type IN (?, ?, ?)".
        if (IsSupportType()) {
            types.emplace_back(0);
            for (int bit = 0; bit < 32; ++bit) {
                if ((m_nType & (1u << bit)) != 0) {
                    types.emplace_back(bit + 1);
                }
            }
            QStringList placeholders;
            placeholders.fill(QStringLiteral("?"), static_cast<qsizetype>(types.size()));
            sql += QStringLiteral(" WHERE Type IN (%1)").arg(placeholders.join(u", "));
        }
        for (Recordset rows = Recordset::open(*m_pConnection, sql, types); !rows.isEOF();
             rows.moveNext()) {
            const QString text = rowText(rows, m_strLangField);
            if (!text.isNull()) {
                // Where base texts differ only in letter case, the row read last wins.
                m_langDict[dictionaryKey(rows.field(kBase).toString())] = text;
            }
        }
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
    }
}

bool CLanguageHelper::IsSupportLanguage(const QString& language) {
    return !columnSpelling(language).isEmpty();
}

bool CLanguageHelper::IsSupportType() {
    if (!isConnected()) {
        return false;
    }
    try {
        return m_pConnection->columnNames(m_strLangTable).contains(kType, Qt::CaseInsensitive);
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
        return false;
    }
}

bool CLanguageHelper::isConnected() {
    return m_pConnection && m_pConnection->isOpen();
}

// The dictionary column named `name` in any letter case, as the schema spells
// it; empty when there is none or the name is one of the fixed columns.
QString CLanguageHelper::columnSpelling(const QString& name) {
    if (!isConnected()) {
        return {};
    }
    try {
        for (const QString& column : m_pConnection->columnNames(m_strLangTable)) {
            // The fixed columns hold no translations, so asking for a language called "Type" must
            // fail rather than show group numbers as texts.
            const bool fixed = column.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 ||
                               column.compare(kType, Qt::CaseInsensitive) == 0 ||
                               column.compare(kBase, Qt::CaseInsensitive) == 0;
            if (!fixed && column.compare(name, Qt::CaseInsensitive) == 0) {
                return column;
            }
        }
    } catch (const DatabaseError& failure) {
        closeAfterFailure(__LINE__, failure);
    }
    return {};
}

void CLanguageHelper::reportFailure(int line, const QString& text) {
    platform::String_Print(kSource, line, platform::kJournalError, text);
    platform::presentMessage({text, {}, platform::BoxButtons::Ok, platform::BoxIcon::Error});
}

// A database that failed once is not asked again: the texts loaded so far stay
// translated and every other text stays as written, without a box per text.
void CLanguageHelper::closeAfterFailure(int line, const DatabaseError& error) {
    // Dropped before the message is shown, so a look-up made meanwhile finds no connection instead
    // of failing again.
    m_pConnection.reset();
    reportFailure(line, error.message());
}

// With "%ld of %d" and the numbers 3 and 10, the first pass finds the wide place at 0 and the
// plain one at 7, giving "3 of %d", and the second gives "3 of 10". Surplus numbers are ignored
// and surplus places stay as they are. Searching from the start each time works because an
// inserted number contains no percent sign.
QString FillNumbers(QString text, std::initializer_list<qint64> numbers) {
    for (const qint64 number : numbers) {
        const qsizetype plain = text.indexOf(u"%d"_qs);
        const qsizetype wide = text.indexOf(u"%ld"_qs);
        // "%d" does not occur inside "%ld", so the two searches never meet at one place, and the
        // earlier one is filled first.
        const bool isWide = wide >= 0 && (plain < 0 || wide < plain);
        const qsizetype place = isWide ? wide : plain;
        if (place < 0) {
            break;
        }
        text.replace(place, isWide ? 3 : 2, QString::number(number));
    }
    return text;
}
