#include "platform/database/UserDatabase.h"

#include "platform/database/Database.h"
#include "platform/folders/FolderRules.h"
#include "platform/journal/Journal.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Recordset;
using platform::db::UserDatabaseCopy;
using vektest::readFile;
using vektest::writeFile;

const QString kFileName = u"shop.db"_qs;

// Item is reference data. Saved and Key are the user's tables; Saved holds
// shipped rows (Own 0) beside the ones the user added. Of Place the user
// edits only Side.
const QStringList kShipped{
    u"CREATE TABLE Item (ID INTEGER PRIMARY KEY, Name TEXT)"_qs,
    u"INSERT INTO Item VALUES (1, 'needle'), (2, 'carrier')"_qs,
    u"CREATE TABLE Place (ID INTEGER PRIMARY KEY, Name TEXT, Side TEXT)"_qs,
    u"INSERT INTO Place VALUES (1, 'first', 'left'), (2, 'second', 'left')"_qs,
    u"CREATE TABLE Saved (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, "
    "Own INTEGER NOT NULL DEFAULT 1, Uses INTEGER NOT NULL DEFAULT 0)"_qs,
    u"INSERT INTO Saved (ID, Name, Own) VALUES (1, 'standard', 0), (2, 'new standard', 0)"_qs,
    u"CREATE TABLE Key (ID INTEGER PRIMARY KEY, Command INTEGER NOT NULL)"_qs,
    u"INSERT INTO Key VALUES (1, 100)"_qs,
    u"PRAGMA user_version = 2"_qs,
};

// A copy made by an earlier build, whose Saved table had no Uses column: the
// user renamed a shipped row and added two, one of them under the key that
// the newer build gives its new shipped row. The user moved a place that the
// newer build renames and one that it drops.
const QStringList kOlderCopy{
    u"CREATE TABLE Item (ID INTEGER PRIMARY KEY, Name TEXT)"_qs,
    u"INSERT INTO Item VALUES (1, 'old needle'), (3, 'dropped item')"_qs,
    u"CREATE TABLE Place (ID INTEGER PRIMARY KEY, Name TEXT, Side TEXT)"_qs,
    u"INSERT INTO Place VALUES (1, 'old first', 'right'), (3, 'dropped', 'right')"_qs,
    u"CREATE TABLE Saved (ID INTEGER PRIMARY KEY, Name TEXT, Own INTEGER)"_qs,
    u"INSERT INTO Saved VALUES (1, 'standard, renamed', 0), (2, 'the user''s own', 1), "
    "(5, 'the user''s later one', 1)"_qs,
    u"CREATE TABLE Key (ID INTEGER PRIMARY KEY, Command INTEGER NOT NULL)"_qs,
    u"INSERT INTO Key VALUES (1, 101), (2, 200)"_qs,
    u"CREATE TABLE Dropped (Value INTEGER)"_qs,
    u"PRAGMA user_version = 1"_qs,
};

void makeDatabase(const QString& path, const QStringList& statements) {
    Connection db;
    db.create(path);
    for (const QString& statement : statements) {
        db.execute(statement);
    }
}

// The rows that `query` answers, one "field|field" text per row, joined by "; ".
std::string rows(const QString& path, const QString& query) {
    Connection db;
    db.open(path, Connection::Mode::ReadOnly);
    QStringList found;
    for (Recordset set = Recordset::open(db, query); !set.isEOF(); set.moveNext()) {
        QStringList fields;
        for (int field = 0; field < set.fieldCount(); ++field) {
            fields.append(set.field(field).toString());
        }
        found.append(fields.join(u'|'));
    }
    return found.join(u"; "_qs).toStdString();
}

// Each test has a shipped database of its own and an empty per-user data folder.
class UserDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        m_dataFolder = qgetenv("VEK_DATA_DIR");
        qputenv("VEK_DATA_DIR", QFile::encodeName(vektest::scratchFolder()));
        makeDatabase(m_shippedFolder + kFileName, kShipped);
    }
    void TearDown() override { qputenv("VEK_DATA_DIR", m_dataFolder); }

    UserDatabaseCopy prepare() {
        return platform::db::prepareUserDatabase(
            m_shippedFolder, {kFileName,
                              {{.name = u"Saved"_qs, .addedRows = u"Own = 1"_qs},
                               {.name = u"Key"_qs},
                               {.name = u"Place"_qs, .userColumns = {u"Side"_qs}}}});
    }
    QString shippedPath() const { return m_shippedFolder + kFileName; }
    static QString copyPath() { return platform::userDataFolder() + kFileName; }
    static QStringList dataFiles() {
        return QDir(platform::userDataFolder()).entryList(QDir::Files);
    }

private:
    QByteArray m_dataFolder;
    const QString m_shippedFolder = vektest::scratchFolder();
};

// The shipped file with `change` made to it, of the same stamp.
QByteArray changedShippedFile(const QString& shippedPath, const QString& change) {
    const QString path = vektest::scratchFolder() + kFileName;
    EXPECT_TRUE(QFile::copy(shippedPath, path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection db;
    db.open(path);
    db.execute(change);
    db.close();
    return readFile(path);
}

TEST_F(UserDatabaseTest, ADamagedCopyIsMovedAsideOnceAndReplacedByTheShippedFile) {
    const QByteArray shipped = readFile(shippedPath());
    struct Case {
        const char* name;
        QByteArray bytes;
        // A journal the engine left beside the copy; none when empty.
        QByteArray journal = {};
    };
    const std::vector<Case> cases{
        {"truncated", shipped.left(shipped.size() / 2)},
        {"garbage", QByteArray("not a database, whatever its name says").repeated(40)},
        // The engine would take an empty file for an empty database, and
        // would play the journal into the fresh copy.
        {"zero-length", QByteArray(), "a transaction that never ended"},
        // A sound file that every look-up of the missing table would fail on.
        {"without a table", changedShippedFile(shippedPath(), u"DROP TABLE Item"_qs)},
    };
    const QRegularExpression movedName(uR"(^shop\.db\.damaged-\d{8}-\d{6}(-\d+)?$)"_qs);
    const QString journal = copyPath() + u"-journal"_qs;
    std::vector<QString> moved;
    for (const Case& c : cases) {
        writeFile(copyPath(), c.bytes);
        if (!c.journal.isEmpty()) {
            writeFile(journal, c.journal);
        }
        const UserDatabaseCopy first = prepare();
        EXPECT_EQ(first.path, copyPath()) << c.name;
        EXPECT_TRUE(movedName.match(QFileInfo(first.damagedCopy).fileName()).hasMatch())
            << c.name << ": " << first.damagedCopy.toStdString();
        EXPECT_EQ(readFile(copyPath()), shipped) << c.name;
        EXPECT_FALSE(QFile::exists(journal)) << c.name;
        EXPECT_TRUE(prepare().damagedCopy.isEmpty()) << c.name << ": the fresh copy is sound";
        moved.push_back(first.damagedCopy);
    }
    // All fall into the same second or so: none overwrote another.
    ASSERT_EQ(moved.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(readFile(moved[i]), cases[i].bytes) << cases[i].name;
        EXPECT_EQ(readFile(moved[i] + u"-journal"_qs), cases[i].journal) << cases[i].name;
    }
    EXPECT_EQ(dataFiles().size(), cases.size() + 2);
}

TEST_F(UserDatabaseTest, ACopyTheEngineCannotReachIsNoDamageAndStaysWhereItIs) {
    ASSERT_TRUE(QDir().mkpath(copyPath()));
    EXPECT_THROW(prepare(), DatabaseError);
    EXPECT_TRUE(QFileInfo(copyPath()).isDir());
    EXPECT_TRUE(dataFiles().isEmpty());
}

TEST_F(UserDatabaseTest, AnOlderCopyTakesTheShippedSchemaAndRowsAndKeepsTheUsersRows) {
    makeDatabase(copyPath(), kOlderCopy);
    const UserDatabaseCopy copy = prepare();
    EXPECT_EQ(copy.path, copyPath());
    EXPECT_TRUE(copy.damagedCopy.isEmpty());

    EXPECT_EQ(rows(copyPath(), u"SELECT * FROM Item ORDER BY ID"_qs), "1|needle; 2|carrier");
    // The user's version of a shipped row stands, the new shipped row
    // arrives, and the user's row that had its key is renumbered.
    EXPECT_EQ(rows(copyPath(), u"SELECT * FROM Saved ORDER BY ID"_qs),
              "1|standard, renamed|0|0; 2|new standard|0|0; 5|the user's later one|1|0; "
              "6|the user's own|1|0");
    // A table that tells no added rows apart: the copy's row stands by key.
    EXPECT_EQ(rows(copyPath(), u"SELECT * FROM Key ORDER BY ID"_qs), "1|101; 2|200");
    // The user's side of a shipped place stands; the places are the shipped ones.
    EXPECT_EQ(rows(copyPath(), u"SELECT * FROM Place ORDER BY ID"_qs),
              "1|first|right; 2|second|left");
    EXPECT_EQ(rows(copyPath(), u"SELECT name FROM sqlite_master WHERE name = 'Dropped'"_qs), "");
    EXPECT_EQ(rows(copyPath(), u"PRAGMA user_version"_qs), "2");
    EXPECT_EQ(dataFiles(), QStringList{kFileName});

    const QByteArray refreshed = readFile(copyPath());
    prepare();
    EXPECT_EQ(readFile(copyPath()), refreshed) << "a copy of the shipped stamp is left alone";
}

TEST_F(UserDatabaseTest, ARefreshThatFailsLeavesTheOldCopyUntouched) {
    QStringList older = kOlderCopy;
    // The shipped schema refuses this row: the refresh fails after the
    // shipped rows are in and the first user rows are carried.
    older.append(u"INSERT INTO Saved VALUES (4, NULL, 1)"_qs);
    makeDatabase(copyPath(), older);
    const QByteArray before = readFile(copyPath());

    const UserDatabaseCopy copy = prepare();
    EXPECT_EQ(copy.path, copyPath());
    EXPECT_TRUE(copy.damagedCopy.isEmpty());
    EXPECT_EQ(readFile(copyPath()), before);
    EXPECT_EQ(dataFiles(), QStringList{kFileName}) << "no temporary file is left behind";
    EXPECT_TRUE(readFile(platform::journalFilePath()).contains("the refresh failed"));
}

}  // namespace
