// A repeated look-up must cost a dictionary search, not a database query.
#include "bench/support/Aims.h"
#include "language/LanguageHelper.h"

#include "platform/folders/Folders.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 5000;

struct DictionaryAccess : CLanguageHelper {
    using CLanguageHelper::GetModulePath;
    using CLanguageHelper::m_langDict;
    using CLanguageHelper::m_strDllPath;
};

// The stamp of the language database the program ships; 0 when there is none.
int shippedStamp() {
    DictionaryAccess::GetModulePath();
    const QByteArray path =
        QFile::encodeName(DictionaryAccess::m_strDllPath + QStringLiteral("language.db"));
    sqlite3* db = nullptr;
    int stamp = 0;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        stamp = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return stamp;
}

struct Dictionary {
    // A per-user language database of kRows texts, opened by the dictionary.
    // It carries the shipped database's stamp, or start-up would replace its
    // texts by the shipped ones.
    Dictionary() {
        const QString path = platform::userDataFolder() + QStringLiteral("language.db");
        QFile::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        const QByteArray sql =
            "CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Type INTEGER, "
            "Base TEXT COLLATE NOCASE, English TEXT, Chinese TEXT);"
            "CREATE INDEX B ON LanguageMap (Base);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            QByteArray::number(kRows) +
            ")"
            "INSERT INTO LanguageMap (Type, Base, English, Chinese) "
            "SELECT 0, 'Text ' || i, 'Text ' || i, 'T' || i FROM n;"
            "PRAGMA user_version = " +
            QByteArray::number(shippedStamp()) + ";";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        CLanguageHelper::StartLanguageManager(1);
    }
    ~Dictionary() { CLanguageHelper::StopLanguageManager(); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
};

// Looks up text `i` of the table; false, with the benchmark skipped, when the
// dictionary does not find it.
bool LookUpText(benchmark::State& state, int i) {
    QString text;
    if (!CLanguageHelper::GetLangString(QStringLiteral("Text %1").arg(i % kRows + 1), text)) {
        state.SkipWithError("a text of the table was not found");
        return false;
    }
    benchmark::DoNotOptimize(text);
    return true;
}

void LookUp(benchmark::State& state) {
    Dictionary dictionary;
    int i = 0;
    for (auto _ : state) {
        if (!LookUpText(state, ++i)) {
            break;
        }
    }
}

// The same look-ups, each answered by a query because the dictionary is emptied.
void LookUpBaseline(benchmark::State& state) {
    Dictionary dictionary;
    int i = 0;
    for (auto _ : state) {
        DictionaryAccess::m_langDict.clear();
        DictionaryAccess::m_langDict.emplace(QStringLiteral("?"), QStringLiteral("?"));
        if (!LookUpText(state, ++i)) {
            break;
        }
    }
}

BENCHMARK(LookUp)->Name("DictionaryLookUp");
const vekbench::StatedAim LookUpAim{"DictionaryLookUp", vekbench::Aim::Ratio(0.1)};
BENCHMARK(LookUpBaseline)->Name("DictionaryLookUp/baseline");

}  // namespace
