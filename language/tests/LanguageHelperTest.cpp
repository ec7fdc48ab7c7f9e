/*
 * Checks how CLanguageHelper loads, looks up and switches texts, using real SQLite files. A test
 * usually writes the per-user database, starts the language manager and compares the answers of
 * look-ups. Changing the file behind the running manager then shows whether an answer came from
 * memory or from a new query. The helper's state is static, so the fixture resets it before and
 * after each test, and the message boxes recorded by the test presenter show whether a failure was
 * reported.
 */
#include "language/LanguageHelper.h"
#include "language/tests/UserLanguageDatabase.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Reaches the dictionary's state and resets it between tests.
struct LanguageProbe : CLanguageHelper {
    using CLanguageHelper::m_langDict;
    using CLanguageHelper::m_nType;

    // Static members outlive a test, so the flag and the group bits are put back by hand after the
    // stop; the next start then begins from the same values whichever test ran before.
    static void reset() {
        StopLanguageManager();
        m_bInited = false;
        m_nType = 0;
    }
};

// Returns void because ASSERT_EQ needs it. A failed assertion leaves just this function, and the
// calling test carries on with the failure recorded.
void runSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the buffer, since the assertion at the end still prints
    // it.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last, so the database is closed even when the statement failed.
    ASSERT_EQ(result, SQLITE_OK) << message;
}

// The single number that `sql` answers in a database file; -1 when it cannot.
int queryNumber(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    int number = -1;
    // Opening read-only keeps a missing file missing, where sqlite3_open would create an empty
    // one.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        // The callback runs once per row, so an SQL error or an empty result leaves number at -1.
        // The lambda captures nothing because it must convert to a plain C function pointer; the
        // result travels through the void pointer.
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &number, nullptr);
    }
    // SQLite wants the handle closed after a failed open as well.
    sqlite3_close(db);
    return number;
}

// The stamp of the shipped dictionary: a copy that carries it is left as it is.
int shippedStamp() {
    return queryNumber(vektest::programFolder() + u"language.db"_qs, "PRAGMA user_version");
}

// The NULL cells give one row that has to fall back to English and one without any text. The
// numbered groups tell apart what is loaded at the start, on request or by a single query.
constexpr const char* kDictionary = R"sql(
    CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Type INTEGER NOT NULL DEFAULT 0,
                              Base TEXT NOT NULL COLLATE NOCASE, English TEXT, Chinese TEXT);
    INSERT INTO LanguageMap (Type, Base, English, Chinese) VALUES
        (0, 'Open File', 'Open File', '打开文件'),
        (0, 'Only English', 'Only English', NULL),
        (0, 'No Text', NULL, NULL),
        (1, 'Group One', 'Group One', '第一组'),
        (2, 'Group Two', 'Group Two', '第二组'),
        (3, 'Group Three', 'Group Three', '第三组'),
        (5, 'Group Five', 'Group Five', '第五组');
)sql";

// Each test gets its own per-user copy of the language database.
class LanguageHelperTest : public testing::Test {
protected:
    void SetUp() override { LanguageProbe::reset(); }
    void TearDown() override { LanguageProbe::reset(); }

    // A copy of the shipped stamp whose dictionary is `sql`; it has the
    // shipped file's other table, as every copy of that stamp has.
    static void start(const char* sql = kDictionary) {
        // A file left by an earlier test would already hold these tables, and CREATE TABLE would
        // fail.
        QFile::remove(userDatabasePath());
        runSql(userDatabasePath(), sql);
        runSql(userDatabasePath(), R"sql(
            CREATE TABLE ShortCuts (ID INTEGER PRIMARY KEY, KeyValue INTEGER NOT NULL,
                                    KeyMask INTEGER NOT NULL, KeyCommand INTEGER NOT NULL,
                                    KeyType INTEGER NOT NULL DEFAULT 0);
        )sql");
        runSql(userDatabasePath(),
               QStringLiteral("PRAGMA user_version = %1").arg(shippedStamp()).toUtf8().constData());
        CLanguageHelper::StartLanguageManager(1);
    }
    static void changeDatabase(const char* sql) { runSql(userDatabasePath(), sql); }
    static QString translate(const QString& base) { return CLanguageHelper::GetLangString(base); }
};

TEST_F(LanguageHelperTest, KeysIgnoreLetterCaseAndNullCellsFallBackToEnglish) {
    start();
    EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"Chinese"_qs);
    EXPECT_EQ(translate(u"Open File"_qs), u"打开文件"_qs);
    EXPECT_EQ(translate(u"OPEN file"_qs), u"打开文件"_qs);
    EXPECT_EQ(translate(u"only english"_qs), u"Only English"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(LanguageHelperTest, AMissKeepsExactlyTheBaseText) {
    start();
    // The old content proves that a miss overwrites the output text and does not merely leave it
    // alone.
    QString text = u"stale"_qs;
    EXPECT_FALSE(CLanguageHelper::GetLangString(u"Not In The Table"_qs, text));
    EXPECT_EQ(text, u"Not In The Table"_qs);
    // This row exists but has NULL in both languages, which counts as a miss just like an absent
    // row.
    EXPECT_FALSE(CLanguageHelper::GetLangString(u"No Text"_qs, text));
    EXPECT_EQ(text, u"No Text"_qs);
}

TEST_F(LanguageHelperTest, ARowOfAnUnloadedGroupIsQueriedOnceThenServedFromTheDictionary) {
    start();
    // Shows that the start did not load group 5, so the next look-up has to query the database.
    EXPECT_EQ(LanguageProbe::m_langDict.count(u"GROUP FIVE"_qs), 0u);
    EXPECT_EQ(translate(u"Group Five"_qs), u"第五组"_qs);
    changeDatabase("DELETE FROM LanguageMap;");
    // The table is empty by now, so this answer can only come from the dictionary, and in another
    // letter case than the first look-up.
    EXPECT_EQ(translate(u"group five"_qs), u"第五组"_qs);
}

TEST_F(LanguageHelperTest, SetCurLanguageAcceptsOnlyLanguageColumns) {
    start();
    // ID, Base and type are real columns but no languages, and Klingon is no column at all. The
    // quoted text would alter a query if it were pasted in unchecked, and the last name is empty.
    for (const QString& refused : {u"ID"_qs, u"Base"_qs, u"type"_qs, u"Klingon"_qs,
                                   u"Chinese\" FROM LanguageMap; --"_qs, QString()}) {
        EXPECT_FALSE(CLanguageHelper::SetCurLanguage(refused)) << refused.toStdString();
        EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"Chinese"_qs);
    }
    EXPECT_TRUE(CLanguageHelper::SetCurLanguage(u"english"_qs));
    // The name was given in lower case, yet the column's own spelling is reported.
    EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"English"_qs);
    EXPECT_EQ(translate(u"Open File"_qs), u"Open File"_qs);
}

// Group n uses bit (n - 1) modulo 32: group 1 takes bit 0, and 33 gives 32 modulo 32, which is bit
// 0 again. Group 0 sets no bit.
TEST_F(LanguageHelperTest, TextGroupsShareBitsModulo32AndLoadOnlyOnce) {
    start();
    CLanguageHelper::SetLanguageType(0);
    EXPECT_EQ(LanguageProbe::m_nType, 0u);

    CLanguageHelper::SetLanguageType(1);
    EXPECT_EQ(LanguageProbe::m_nType, 1u);
    // A reload would bring in this new text, so the old translation expected at the end proves
    // that none took place.
    changeDatabase("UPDATE LanguageMap SET Chinese = 'changed' WHERE Base = 'Group One';");
    CLanguageHelper::SetLanguageType(33);  // bit 0 again: no reload
    CLanguageHelper::SetLanguageType(1);
    EXPECT_EQ(LanguageProbe::m_nType, 1u);
    EXPECT_EQ(translate(u"Group One"_qs), u"第一组"_qs);
}

TEST_F(LanguageHelperTest, LoadSelectsGroupZeroAndEverySetGroup) {
    start();
    CLanguageHelper::SetLanguageType(1);
    CLanguageHelper::SetLanguageType(3);
    // Group 1 sets bit 0 and group 3 bit 2, which makes binary 101.
    EXPECT_EQ(LanguageProbe::m_nType, 0b101u);
    changeDatabase("DELETE FROM LanguageMap;");  // from now on only the dictionary answers
    EXPECT_EQ(translate(u"Open File"_qs), u"打开文件"_qs);
    EXPECT_EQ(translate(u"Group One"_qs), u"第一组"_qs);
    EXPECT_EQ(translate(u"Group Three"_qs), u"第三组"_qs);
    // Group 2 was not requested and its row is gone, so the base text comes back.
    EXPECT_EQ(translate(u"Group Two"_qs), u"Group Two"_qs);
}

TEST_F(LanguageHelperTest, ATableWithoutTypeColumnLoadsWholeAndIgnoresGroups) {
    start(R"sql(
        CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Base TEXT COLLATE NOCASE,
                                  English TEXT, Chinese TEXT);
        INSERT INTO LanguageMap (Base, English, Chinese) VALUES ('Save', 'Save', '保存');
    )sql");
    CLanguageHelper::SetLanguageType(2);
    // There is no Type column to select by, so asking for group 2 leaves the bits at 0, and the
    // row is in the dictionary all the same.
    EXPECT_EQ(LanguageProbe::m_nType, 0u);
    EXPECT_EQ(LanguageProbe::m_langDict.at(u"SAVE"_qs), u"保存"_qs);
}

TEST_F(LanguageHelperTest, StartFallsBackToEnglishWithoutAChineseColumn) {
    start(R"sql(
        CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Type INTEGER, Base TEXT, English TEXT);
        INSERT INTO LanguageMap (Type, Base, English) VALUES (0, 'Save', 'Save it');
    )sql");
    // The start prefers Chinese when the column exists. Its absence is an ordinary case, so no
    // message box is expected either.
    EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"English"_qs);
    EXPECT_EQ(translate(u"Save"_qs), u"Save it"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(LanguageHelperTest, MenusKeepSeparatorsAndTranslateSubMenus) {
    start();
    QMenu menu;
    QAction* open = menu.addAction(u"Open File"_qs);
    // The number attached to the action must survive the change of its text.
    open->setData(45056);
    QAction* separator = menu.addSeparator();
    QMenu* sub = menu.addMenu(u"Only English"_qs);
    // Group 5 is not loaded at the start, so this entry of the sub-menu also takes the path
    // through a single query.
    QAction* inner = sub->addAction(u"Group Five"_qs);

    CLanguageHelper::UpdateMenuLang(&menu);
    // A null menu has to be accepted without effect.
    CLanguageHelper::UpdateMenuLang(nullptr);

    EXPECT_EQ(open->text(), u"打开文件"_qs);
    EXPECT_EQ(open->data().toInt(), 45056);
    EXPECT_TRUE(separator->isSeparator());
    // Index 2 follows the action and the separator; the sub-menu must still be the same object,
    // not a rebuilt one.
    EXPECT_EQ(menu.actions().at(2)->menu(), sub);
    EXPECT_EQ(inner->text(), u"第五组"_qs);
}

TEST_F(LanguageHelperTest, AFailedStartIsReportedOnceAndLookUpsReturnTheBaseText) {
    QFile::remove(userDatabasePath());
    // A copy the engine cannot open at all, which is no damage to repair.
    ASSERT_TRUE(QDir().mkpath(userDatabasePath()));
    CLanguageHelper::StartLanguageManager(1);
    // Cleared away at once, because QFile::remove does not delete a directory and later tests need
    // a file at this path.
    QDir(userDatabasePath()).removeRecursively();
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(CLanguageHelper::TakeDamagedCopyPath().isEmpty());

    QString text;
    for (const QString& base : {u"Open File"_qs, u"Save"_qs, u"Hint"_qs}) {
        EXPECT_FALSE(CLanguageHelper::GetLangString(base, text));
        EXPECT_EQ(text, base);
    }
    EXPECT_FALSE(CLanguageHelper::SetCurLanguage(u"English"_qs));
    // Still the one box from the start: neither the failed look-ups nor the refused language
    // change added another.
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
}

TEST_F(LanguageHelperTest, ADamagedCopyIsReplacedAndItsNewPlaceHandedOutOnce) {
    QFile::remove(userDatabasePath());
    vektest::writeFile(userDatabasePath(), "this is not a database file, not even close to one");
    CLanguageHelper::StartLanguageManager(1);
    // This text is in the shipped dictionary, so finding it shows that a working copy has taken
    // the place of the damaged one.
    EXPECT_EQ(translate(u"Hint"_qs), u"提示"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty()) << "the editor tells, once it can";

    const QString movedAside = CLanguageHelper::TakeDamagedCopyPath();
    EXPECT_TRUE(movedAside.startsWith(userDatabasePath() + u".damaged-"_qs))
        << movedAside.toStdString();
    EXPECT_EQ(vektest::readFile(movedAside), "this is not a database file, not even close to one");
    // Taking the path also forgets it, so a second call gets nothing.
    EXPECT_TRUE(CLanguageHelper::TakeDamagedCopyPath().isEmpty());

    // A restart finds the replaced copy in order and has no path to hand out.
    LanguageProbe::reset();
    CLanguageHelper::StartLanguageManager(1);
    EXPECT_TRUE(CLanguageHelper::TakeDamagedCopyPath().isEmpty());
}

TEST_F(LanguageHelperTest, AfterStopLookUpsReturnTheBaseTextSilently) {
    start();
    CLanguageHelper::StopLanguageManager();
    EXPECT_EQ(translate(u"Open File"_qs), u"Open File"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(LanguageHelperTest, AnOlderCopyTakesTheShippedDictionaryAndKeepsItsShortcutKeys) {
    QFile::remove(userDatabasePath());
    // The file gets no user_version, so it reads as 0 and counts as older than the shipped stamp.
    runSql(userDatabasePath(), R"sql(
        CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Type INTEGER, Base TEXT, English TEXT);
        INSERT INTO LanguageMap (Type, Base, English) VALUES (0, 'Hint', 'stale');
        CREATE TABLE ShortCuts (ID INTEGER PRIMARY KEY, KeyValue INTEGER, KeyMask INTEGER,
                                KeyCommand INTEGER, KeyType INTEGER);
        INSERT INTO ShortCuts (KeyValue, KeyMask, KeyCommand, KeyType) VALUES (112, 3, 40100, 0);
    )sql");
    CLanguageHelper::StartLanguageManager(1);
    // The old table had no Chinese column, so this result means the dictionary was exchanged as a
    // whole.
    EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"Chinese"_qs);
    EXPECT_EQ(translate(u"Hint"_qs), u"提示"_qs);
    // Stopped first, so that the count below is taken from the file after the manager has finished
    // with it.
    CLanguageHelper::StopLanguageManager();

    EXPECT_EQ(
        queryNumber(userDatabasePath(), "SELECT count(*) FROM ShortCuts WHERE KeyCommand = 40100"),
        1);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(LanguageHelperTest, TheShippedDatabaseIsSeededAndTranslates) {
    QFile::remove(userDatabasePath());
    CLanguageHelper::StartLanguageManager(1);
    EXPECT_TRUE(QFile::exists(userDatabasePath()));
    EXPECT_EQ(translate(u"Hint"_qs), u"提示"_qs);
    CLanguageHelper::StopLanguageManager();

    CLanguageHelper::StartLanguageManager(7);
    // The start with 1 went through without a box in the other tests, whereas 7 has to be reported
    // once.
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
}

}  // namespace
