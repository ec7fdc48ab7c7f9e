/*
 * Checks the shortcut methods of CLanguageHelper against the database and against the exact bytes
 * of shortcut files. Rows are put in and read back over a separate connection, so the expectations
 * rest on the table itself and not on the helper's own answers. Import and export run through the
 * real file methods, with the presenter scripted to return a path in place of a dialog. Most
 * expectations compare the whole table in ID order, which is why each test must begin with an
 * empty one.
 */
#include "language/LanguageHelper.h"
#include "language/tests/Int32Bytes.h"
#include "language/tests/UserLanguageDatabase.h"

#include "platform/database/Database.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace {

using platform::db::Connection;
using platform::db::Recordset;

// KeyValue, KeyMask, KeyCommand, KeyType.
using Row = std::array<std::int64_t, 4>;
using Rows = std::vector<Row>;

struct ShortcutProbe : CLanguageHelper {
    // Clearing m_bInited by hand lets the next test start the manager afresh, as the flag is
    // static and outlives the test.
    static void reset() {
        StopLanguageManager();
        m_bInited = false;
    }
};

// The database file as another program sees it, whatever Lexicor's state.
Connection openDirectly() {
    Connection connection;
    connection.open(userDatabasePath());
    return connection;
}

// No ID is given: the tests count on the database numbering the rows in the order of the list, as
// the first and last row of a command depend on it.
void insertRows(const Rows& rows) {
    Connection connection = openDirectly();
    for (const Row& row : rows) {
        connection.execute(QStringLiteral("INSERT INTO ShortCuts (KeyValue, KeyMask, KeyCommand, "
                                          "KeyType) VALUES (?, ?, ?, ?)"),
                           {row[0], row[1], row[2], row[3]});
    }
}

Rows storedRows() {
    Connection connection = openDirectly();
    Rows rows;
    for (Recordset set =
             Recordset::open(connection, QStringLiteral("SELECT KeyValue, KeyMask, KeyCommand, "
                                                        "KeyType FROM ShortCuts ORDER BY ID"));
         !set.isEOF(); set.moveNext()) {
        rows.push_back({set.field(0).toInt64(), set.field(1).toInt64(), set.field(2).toInt64(),
                        set.field(3).toInt64()});
    }
    return rows;
}

// Each test starts from a fresh per-user copy of the shipped database, whose
// shortcut table is empty.
class ShortCutsTest : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: the manager is stopped before its file is removed, and the start that
        // follows puts a fresh copy in place.
        ShortcutProbe::reset();
        QFile::remove(userDatabasePath());
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(storedRows().empty());
    }
    void TearDown() override { ShortcutProbe::reset(); }

    // Imports `bytes` as the file the user picks.
    bool importFile(const QByteArray& bytes) {
        m_importedPath = vektest::scratchFolder() + u"keys.ACK"_qs;
        vektest::writeFile(m_importedPath, bytes);
        vektest::presenter().scriptFile(m_importedPath);
        return CLanguageHelper::AcceleratorImport();
    }

    // Kept after the import because the message about a refused file has to name this path.
    QString m_importedPath;
};

TEST_F(ShortCutsTest, KeyTextsNameEscapeFunctionKeysAndCharacters) {
    // 111 and 124 lie just outside the function keys 112 to 123 and must come out as characters.
    // 256 + 116 = 372 is cut to its low 8 bits, 116, and so reads F5 like the first entry.
    const struct {
        std::int64_t keyValue;
        const char16_t* text;
    } keys[] = {{116, u"F5"},  {27, u"ESC"}, {65, u"A"},  {112, u"F1"},
                {123, u"F12"}, {111, u"o"},  {124, u"|"}, {256 + 116, u"F5"}};
    Rows rows;
    for (std::uint32_t i = 0; i < std::size(keys); ++i) {
        // Each key gets its own command, 40100 plus its index, so a look-up by command reaches
        // exactly one row.
        rows.push_back({keys[i].keyValue, 3, 40100 + i, 0});
    }
    rows.push_back({66, 0, 40200, 0});  // never an accelerator, still a key text
    insertRows(rows);

    QString text;
    for (std::uint32_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(CLanguageHelper::GetAcceleratorKey(40100 + i, text, 0));
        EXPECT_EQ(text, QString::fromUtf16(keys[i].text)) << keys[i].keyValue;
    }
    EXPECT_TRUE(CLanguageHelper::GetAcceleratorKey(40200, text, 0));
    EXPECT_EQ(text, u"B"_qs);

    text = u"stale"_qs;
    // The command is bound in set 0 but not in set 2, and the old text must be gone after the
    // miss.
    EXPECT_FALSE(CLanguageHelper::GetAcceleratorKey(40100, text, 2));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(CLanguageHelper::GetAcceleratorKey(49999, text, 0));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ShortCutsTest, GetShortCutsAppendsUsableRowsOfTheSetInTableOrder) {
    // The rows with mask 0, key 0 and command -1 each break one condition of the query. The row in
    // set 2 is sound and may appear only when all sets are asked for.
    insertRows({{65, 3, 40100, 0},
                {66, 0, 40101, 0},
                {0, 3, 40102, 0},
                {67, 3, -1, 0},
                {113, 9, 45060, 2},
                {68, 3, 40103, 0}});
    // Already in the vector before the call, to show that rows are added behind it and nothing is
    // cleared.
    const ACCEL kept{1, 2, 3};

    std::vector<ACCEL> drawing{kept};
    CLanguageHelper::GetShortCuts(drawing, 0);
    EXPECT_EQ(drawing, (std::vector<ACCEL>{kept, {3, 65, 40100}, {3, 68, 40103}}));

    std::vector<ACCEL> every;
    CLanguageHelper::GetShortCuts(every, -1);
    EXPECT_EQ(every, (std::vector<ACCEL>{{3, 65, 40100}, {9, 113, 45060}, {3, 68, 40103}}));

    std::vector<ACCEL> none;
    CLanguageHelper::GetShortCuts(none, 5);
    EXPECT_TRUE(none.empty());
}

TEST_F(ShortCutsTest, SetAcceleratorKeyRebindsTheCommandsFirstRowInItsSetOrAddsOne) {
    // Command 40100 has two rows in set 0 and one in set 2; only the first of them may change.
    // Command 40200 has none, so its binding lands at the end of the table.
    insertRows({{65, 3, 40100, 0}, {66, 3, 40100, 0}, {65, 3, 40100, 2}});
    EXPECT_TRUE(CLanguageHelper::SetAcceleratorKey(70, 9, 40100, 0));
    EXPECT_TRUE(CLanguageHelper::SetAcceleratorKey(71, 3, 40200, 0));
    EXPECT_EQ(storedRows(),
              (Rows{{70, 9, 40100, 0}, {66, 3, 40100, 0}, {65, 3, 40100, 2}, {71, 3, 40200, 0}}));

    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand(70, 9, 0), 40100);
    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand(65, 3, 2), 40100);
    // Key 70 is now bound with mask 9, so mask 3 finds nothing; likewise key 71 exists in set 0
    // and not in set 2.
    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand(70, 3, 0), 0);
    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand(71, 3, 2), 0);
}

TEST_F(ShortCutsTest, DeletingACommandsKeyTakesOnlyItsLastRowInTheSet) {
    insertRows({{65, 3, 40100, 0}, {66, 3, 40100, 0}, {67, 3, 40100, 2}});
    // Takes the row with key 66, the later of the two in set 0. The next call takes key 65, and
    // the third finds no row left and returns false.
    EXPECT_TRUE(CLanguageHelper::DelAcceleratorKey(40100, 0));
    EXPECT_EQ(storedRows(), (Rows{{65, 3, 40100, 0}, {67, 3, 40100, 2}}));
    EXPECT_TRUE(CLanguageHelper::DelAcceleratorKey(40100, 0));
    EXPECT_FALSE(CLanguageHelper::DelAcceleratorKey(40100, 0));
    EXPECT_EQ(storedRows(), (Rows{{67, 3, 40100, 2}}));
}

TEST_F(ShortCutsTest, DeletingASetLeavesTheOthersAndMinusOneDeletesAll) {
    insertRows({{65, 3, 40100, 0}, {113, 9, 45060, 2}, {114, 9, 45061, 2}});
    EXPECT_TRUE(CLanguageHelper::DelAcceleratorKey(2));
    EXPECT_EQ(storedRows(), (Rows{{65, 3, 40100, 0}}));
    // Set 5 has no rows, and deleting it still counts as success.
    EXPECT_TRUE(CLanguageHelper::DelAcceleratorKey(5));
    EXPECT_TRUE(CLanguageHelper::DelAcceleratorKey(-1));
    EXPECT_TRUE(storedRows().empty());
}

TEST_F(ShortCutsTest, ExportWritesEveryRowInTableOrderThroughATranslatedSaveDialog) {
    insertRows({{65, 3, 40100, 0}, {113, 9, 45060, 2}});
    const QString path = vektest::scratchFolder() + u"keys.ACK"_qs;
    vektest::writeFile(path, "an older file, longer than the new one will be");
    vektest::presenter().scriptFile(path);

    EXPECT_TRUE(CLanguageHelper::AcceleratorExport());
    // After the version and the count come nine values per record: the four fields and five
    // reserved zeros.
    EXPECT_EQ(vektest::readFile(path), int32s({257, 2,                           //
                                               65,  3, 40100, 0, 0, 0, 0, 0, 0,  //
                                               113, 9, 45060, 2, 0, 0, 0, 0, 0}));
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    const platform::FileRequest& request = vektest::presenter().fileRequests().front();
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(request.filter, u"快捷键文件 (*.ACK)"_qs);
    EXPECT_EQ(request.defaultSuffix, u"ACK"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(ShortCutsTest, ExportOfAnEmptyTableWritesTheHeaderAndSucceeds) {
    const QString path = vektest::scratchFolder() + u"empty.ACK"_qs;
    vektest::presenter().scriptFile(path);
    EXPECT_TRUE(CLanguageHelper::AcceleratorExport());
    EXPECT_EQ(vektest::readFile(path), int32s({257, 0}));

    // An empty path is what a cancelled dialog returns.
    vektest::presenter().scriptFile({});
    EXPECT_FALSE(CLanguageHelper::AcceleratorExport());
}

TEST_F(ShortCutsTest, ImportReplacesEverySetAndReadsVersion256AsSetZero) {
    insertRows({{65, 3, 40100, 0}, {113, 9, 45060, 2}});
    // A version 256 record has eight values, the last five reserved. The nines show that these are
    // skipped: if the first were taken for a type, the row would land in set 9 and not in set 0.
    EXPECT_TRUE(importFile(int32s({256, 2,                       //
                                   27, 3, 40101, 9, 9, 9, 9, 9,  //
                                   70, 3, 40102, 0, 0, 0, 0, 0})));
    EXPECT_EQ(storedRows(), (Rows{{27, 3, 40101, 0}, {70, 3, 40102, 0}}));
    const platform::FileRequest& request = vektest::presenter().fileRequests().front();
    EXPECT_EQ(request.kind, platform::FileDialogKind::Open);
    EXPECT_EQ(request.filter, u"快捷键文件 (*.ACK)"_qs);

    // A file without records is valid and still replaces the table, which leaves it empty.
    EXPECT_TRUE(importFile(int32s({257, 0})));
    EXPECT_TRUE(storedRows().empty());
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(ShortCutsTest, ImportOfRepeatedBindingsKeepsTheLaterKey) {
    // The second record finds the row of the first and changes it from key 65 to 66 with mask 9.
    // The third has the same command but belongs to set 2, so it gets a row of its own.
    EXPECT_TRUE(importFile(int32s({257, 3,                           //
                                   65,  3, 40100, 0, 0, 0, 0, 0, 0,  //
                                   66,  9, 40100, 0, 0, 0, 0, 0, 0,  //
                                   67,  3, 40100, 2, 0, 0, 0, 0, 0})));
    EXPECT_EQ(storedRows(), (Rows{{66, 9, 40100, 0}, {67, 3, 40100, 2}}));
}

TEST_F(ShortCutsTest, ARefusedFileChangesNothingAndIsReported) {
    const Rows before{{65, 3, 40100, 0}, {113, 9, 45060, 2}};
    insertRows(before);
    // The first file has an unknown version. The second promises 2 records but holds 44 bytes of
    // them, and 44 / 36 is 1. The third claims 2147483647 records with 16 bytes behind the count.
    for (const QByteArray& refused :
         {int32s({258, 0}), int32s({257, 2, 66, 3, 40100, 0, 0, 0, 0, 0, 0, 67, 3}),
          int32s({257, 0x7FFFFFFF, 66, 3, 40100, 0})}) {
        // Forgets the box of the previous file, so the count of one below holds for each file by
        // itself.
        vektest::presenter().clear();
        EXPECT_FALSE(importFile(refused));
        EXPECT_EQ(storedRows(), before);
        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        EXPECT_EQ(vektest::presenter().boxes().front().text,
                  u"快捷键文件 %1 无效。"_qs.arg(m_importedPath));
    }
}

TEST_F(ShortCutsTest, ACancelledDialogOrAnUnreadableFileChangesNothingSilently) {
    insertRows({{65, 3, 40100, 0}});
    vektest::presenter().scriptFile({});
    EXPECT_FALSE(CLanguageHelper::AcceleratorImport());
    // A path with no file behind it is a quiet failure, unlike a file whose content is refused.
    vektest::presenter().scriptFile(vektest::scratchFolder() + u"missing.ACK"_qs);
    EXPECT_FALSE(CLanguageHelper::AcceleratorImport());
    EXPECT_EQ(storedRows(), (Rows{{65, 3, 40100, 0}}));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(ShortCutsTest, AnImportThatFailsInTheDatabaseRollsBackAndIsReportedOnce) {
    const Rows before{{65, 3, 40100, 0}, {113, 9, 45060, 2}};
    insertRows(before);
    // The trigger lets the first record in and aborts on the second, so the failure comes after
    // the old rows are deleted and one new row is stored. All of that has to be undone.
    openDirectly().execute(
        u"CREATE TRIGGER refuse BEFORE INSERT ON ShortCuts WHEN NEW.KeyCommand = 999 "
        u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);

    EXPECT_FALSE(importFile(int32s({257, 2,                           //
                                    66,  3, 40100, 0, 0, 0, 0, 0, 0,  //
                                    67,  3, 999,   0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(storedRows(), before);
    // The one box is for the database failure; the file itself was valid.
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);

    // The failure closed the helper's connection, so nothing is appended although the rows are
    // still in the file, and setting a key fails without a second box.
    std::vector<ACCEL> table;
    CLanguageHelper::GetShortCuts(table, -1);
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(CLanguageHelper::SetAcceleratorKey(66, 3, 40100, 0));
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
}

}  // namespace
