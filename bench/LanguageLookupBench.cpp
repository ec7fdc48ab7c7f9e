// A repeated look-up must cost a dictionary search, not a database query.
#include "language/LanguageHelper.h"

#include "platform/folders/Folders.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 5000;

struct DictionaryAccess : CLanguageHelper {
    using CLanguageHelper::m_langDict;
};

struct Dictionary {
    // A per-user language database of kRows texts, opened by the dictionary.
    Dictionary() {
        const QString path = platform::userDataFolder() + QStringLiteral("language.db");
        QFile::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(
            db,
            "CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Type INTEGER, "
            "Base TEXT COLLATE NOCASE, English TEXT, Chinese TEXT);"
            "CREATE INDEX B ON LanguageMap (Base);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
            "INSERT INTO LanguageMap (Type, Base, English, Chinese) "
            "SELECT 0, 'Text ' || i, 'Text ' || i, 'T' || i FROM n;",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        CLanguageHelper::StartLanguageManager(1);
    }
    ~Dictionary() { CLanguageHelper::StopLanguageManager(); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
};

void LookUp(benchmark::State& state) {
    Dictionary dictionary;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CLanguageHelper::GetLangString(QStringLiteral("Text %1").arg(++i % kRows + 1)));
    }
}

// The same look-ups, each answered by a query because the dictionary is emptied.
void LookUpBaseline(benchmark::State& state) {
    Dictionary dictionary;
    int i = 0;
    for (auto _ : state) {
        DictionaryAccess::m_langDict.clear();
        DictionaryAccess::m_langDict.emplace(QStringLiteral("?"), QStringLiteral("?"));
        benchmark::DoNotOptimize(
            CLanguageHelper::GetLangString(QStringLiteral("Text %1").arg(++i % kRows + 1)));
    }
}

BENCHMARK(LookUp)->Name("DictionaryLookUp");
BENCHMARK(LookUpBaseline)->Name("DictionaryLookUp/baseline");

}  // namespace
