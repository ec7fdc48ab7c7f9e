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

struct Dictionary {
    // The per-user language database the dictionary opens: the shipped one
    // with kRows texts added. Every table and the stamp of the shipped file
    // are kept, or start-up would take the copy for a damaged or an older one
    // and put the shipped file in its place.
    Dictionary() {
        DictionaryAccess::GetModulePath();
        const QString path = platform::userDataFolder() + QStringLiteral("language.db");
        QFile::remove(path);
        QFile::copy(DictionaryAccess::m_strDllPath + QStringLiteral("language.db"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        const QByteArray sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            QByteArray::number(kRows) +
            ")"
            "INSERT INTO LanguageMap (Type, Base, English, Chinese) "
            "SELECT 0, 'Text ' || i, 'Text ' || i, 'T' || i FROM n;";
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
