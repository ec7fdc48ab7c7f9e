/*
 * Exercises connections, record sets and value conversions against real SQLite files in a scratch
 * folder. The fixture opens a database with two empty tables, and its helpers insert and count
 * rows over that same connection. Record sets hold a snapshot, so tests that write through one
 * usually run a fresh query to see what was stored. For conversions the engine itself supplies the
 * expected result. Failures are expected as DatabaseError, and the message is checked where it
 * matters which failure occurred.
 */
#include "platform/database/Database.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Parameters;
using platform::db::Recordset;
using platform::db::Value;

namespace {

// The message of the DatabaseError that `action` throws.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    // Reached only when nothing was thrown. The failure is recorded here, and the empty string
    // lets the caller's own comparison run on. Exceptions of other types pass through to the test
    // framework.
    ADD_FAILURE() << "no DatabaseError was thrown";
    return {};
}

// The tables start empty, so row counts in the tests can be exact. `path` is kept for tests that
// close the connection and open the file again.
class DatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        path = vektest::scratchFolder() + u"test.db"_qs;
        db.create(path);
        // UseTimes has a default and AllowPopup has none, which lets tests tell a filled-in
        // default from a null.
        db.execute(
            u"CREATE TABLE Template (ID INTEGER PRIMARY KEY, TemplateName TEXT, "
            "UseTimes INTEGER NOT NULL DEFAULT 0, AllowPopup INTEGER, ImageData BLOB)"_qs);
        // The NOCASE collation on Base is what the letter-case test at the end depends on.
        db.execute(
            u"CREATE TABLE LanguageMap (ID INTEGER PRIMARY KEY, Type INTEGER, "
            "Base TEXT COLLATE NOCASE, English TEXT)"_qs);
    }

    // Returns the new row's key. AllowPopup and ImageData stay null.
    std::int64_t addTemplate(const QString& name, int useTimes = 0) {
        db.execute(u"INSERT INTO Template (TemplateName, UseTimes) VALUES (?, ?)"_qs,
                   {name, useTimes});
        return db.lastInsertId();
    }

    // A parameter cannot stand for a table name, so the name is pasted in as SQL text. A name that
    // needs quotes must be passed already quoted.
    int count(const QString& table) {
        return Recordset::open(db, u"SELECT count(*) FROM "_qs + table).field(0).toInt();
    }

    QString path;
    Connection db;
};

// One connection object is used for all the attempts, so a failed open must leave it closed and
// fit for the next try.
TEST(DatabaseOpen, RefusesWhatIsNoUsableDatabase) {
    const QString folder = vektest::scratchFolder();
    Connection db;

    const QString missing = folder + u"missing.db"_qs;
    const QString missingError = errorOf([&] { db.open(missing); });
    EXPECT_TRUE(missingError.contains(missing)) << missingError.toStdString();
    EXPECT_TRUE(missingError.contains(u"does not exist"_qs));
    // SQLite can create a missing file when it opens one; open must not, or a mistyped path would
    // pass for an empty database.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(db.isOpen());

    const QString garbage = folder + u"garbage.db"_qs;
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file must have content: the engine would take an empty one for an empty database and
    // report no error.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString garbageError = errorOf([&] { db.open(garbage, Connection::Mode::ReadOnly); });
    EXPECT_TRUE(garbageError.contains(garbage));
    EXPECT_TRUE(garbageError.contains(u"file is not a database"_qs)) << garbageError.toStdString();
    EXPECT_FALSE(db.isOpen());

    EXPECT_TRUE(errorOf([&] { db.create(garbage); }).contains(garbage));
    // The unchanged size shows that create did not truncate the existing file when it refused it.
    EXPECT_EQ(QFile(garbage).size(), 4096);
}

TEST_F(DatabaseTest, ReadOnlyAndClosedConnectionsRefuseWork) {
    db.close();
    EXPECT_EQ(errorOf([&] { db.execute(u"SELECT 1"_qs); }), u"The database is not open."_qs);
    EXPECT_THROW(Recordset::open(db, u"SELECT 1"_qs), DatabaseError);
    EXPECT_THROW(db.lastInsertId(), DatabaseError);

    // The tables made in SetUp are in the file, so the insert below can fail only because of the
    // mode and not for want of a table.
    db.open(path, Connection::Mode::ReadOnly);
    EXPECT_TRUE(errorOf([&] { addTemplate(u"A"_qs); }).contains(u"readonly"_qs));
    // Reading still works in this mode, and the refused insert left no row.
    EXPECT_EQ(count(u"Template"_qs), 0);
}

TEST_F(DatabaseTest, ValuesArePlainParametersAndOneStatementRunsPerCall) {
    // Pasted into the SQL text, this would end the literal and drop the table. Bound as a
    // parameter, it is stored and found as plain text.
    const QString injection = u"x'); DROP TABLE Template; --"_qs;
    EXPECT_EQ(db.execute(u"INSERT INTO Template (TemplateName) VALUES (?)"_qs, {injection}), 1);
    // With a second row present, the count of 1 below shows that the bound value really filters.
    addTemplate(u"other"_qs);

    Recordset found =
        Recordset::open(db, u"SELECT * FROM Template WHERE TemplateName = ?"_qs, {injection});
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.field(u"TemplateName"_qs).toString(), injection);

    // The whole text is refused before its first statement runs; otherwise the DELETE would have
    // emptied the table and the count of 2 below would fail.
    EXPECT_EQ(errorOf([&] { db.execute(u"DELETE FROM Template; DROP TABLE Template"_qs); }),
              u"Only one statement can be run at a time."_qs);
    // A closing semicolon followed by blanks does not count as a second statement.
    EXPECT_NO_THROW(db.execute(u"SELECT 1;  \n"_qs));
    // The number of values must match the placeholders exactly: one too few and one too many both
    // throw.
    EXPECT_THROW(db.execute(u"SELECT ?"_qs), DatabaseError);
    EXPECT_THROW(db.execute(u"SELECT ?"_qs, {1, 2}), DatabaseError);
    EXPECT_TRUE(errorOf([&] { db.execute(u"SELEKT 1"_qs); }).contains(u"syntax error"_qs));
    EXPECT_EQ(count(u"Template"_qs), 2);
    EXPECT_EQ(db.execute(u"UPDATE Template SET UseTimes = 3"_qs), 2);
}

TEST_F(DatabaseTest, NullZeroAndEmptyTextStayApart) {
    // V has no declared type, so the engine applies no conversion on storing and typeof reports
    // the type that was bound.
    db.execute(u"CREATE TABLE T (ID INTEGER PRIMARY KEY, V)"_qs);
    // A null QString is still text: it is stored as empty text, not as NULL. Only Value::null()
    // gives NULL.
    for (const Value& v : {Value::null(), Value(0), Value(QString()), Value(u""_qs)}) {
        db.execute(u"INSERT INTO T (V) VALUES (?)"_qs, {v});
    }
    Recordset rs = Recordset::open(db, u"SELECT V, typeof(V) FROM T ORDER BY ID"_qs);
    const QStringList types{u"null"_qs, u"integer"_qs, u"text"_qs, u"text"_qs};
    for (const QString& type : types) {
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.field(1).toString(), type);
        EXPECT_EQ(rs.field(0).isNull(), type == u"null"_qs);
        EXPECT_EQ(rs.field(0).toInt(), 0);
        EXPECT_FALSE(rs.field(0).toBool());
        // Qt treats null and empty strings as equal, so this one expectation covers the null row
        // and both text rows.
        EXPECT_EQ(rs.field(0).toString(), type == u"integer"_qs ? u"0"_qs : QString());
        rs.moveNext();
    }
    EXPECT_NE(Value::null(), Value(0));
    EXPECT_NE(Value(0), Value(u""_qs));
    EXPECT_NE(Value::null(), Value(u""_qs));
}

// Expected results are not written out by hand: the engine casts the same input, and both answers
// must agree.
TEST_F(DatabaseTest, ConversionsReadValuesAsTheEngineDoes) {
    // The list covers signs, blanks, trailing letters, incomplete fractions and exponents, a real
    // too large for a double, and integers on and just past the 64-bit limits.
    const QStringList texts{u"42"_qs,
                            u"  -17"_qs,
                            u"+8"_qs,
                            u"12abc"_qs,
                            u"abc"_qs,
                            u""_qs,
                            u"1.5e3"_qs,
                            u".5"_qs,
                            u"5."_qs,
                            u"1e"_qs,
                            u"0.5"_qs,
                            u"-0"_qs,
                            u"1e400"_qs,
                            u"2.5e1xyz"_qs,
                            u"9223372036854775807"_qs,
                            u"9223372036854775808"_qs,
                            u"-9223372036854775808"_qs,
                            u"-99999999999999999999"_qs};
    for (const QString& text : texts) {
        // ?1 is used three times but is one parameter, so a single value is bound. The CASE shows
        // what the engine takes for true.
        Recordset engine = Recordset::open(
            db, u"SELECT CAST(?1 AS INTEGER), CAST(?1 AS REAL), CASE WHEN ?1 THEN 1 ELSE 0 END"_qs,
            {text});
        const Value value(text);
        EXPECT_EQ(value.toInt64(), engine.field(0).toInt64()) << text.toStdString();
        EXPECT_EQ(value.toDouble(), engine.field(1).toDouble()) << text.toStdString();
        EXPECT_EQ(value.toBool(), engine.field(2).toInt64() != 0) << text.toStdString();
        // The same bytes held as a blob must read like the text.
        EXPECT_EQ(Value(text.toUtf8()).toInt64(), value.toInt64()) << text.toStdString();
    }
    // 1e20 is beyond 64 bits and must saturate as an integer. 3.0e15 needs sixteen digits, one
    // more than the text form keeps, so it switches to an exponent: "3.0e+15".
    for (const double real : {1.0, 0.1, -2.5, 1e20, 1e-5, 123456.789, 3.0e15}) {
        Recordset engine =
            Recordset::open(db, u"SELECT CAST(? AS TEXT), CAST(? AS INTEGER)"_qs, {real, real});
        EXPECT_EQ(Value(real).toString(), engine.field(0).toString()) << real;
        EXPECT_EQ(Value(real).toInt64(), engine.field(1).toInt64()) << real;
    }
}

TEST(DatabaseValue, ToIntRefusesWhatDoesNotFit32Bits) {
    // The limits are held in 64 bits so that kMax + 1 and kMin - 1 below do not overflow.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(Value(kMax).toInt(), kMax);
    EXPECT_EQ(Value(kMin).toInt(), kMin);
    EXPECT_EQ(Value(u"2147483647"_qs).toInt(), kMax);
    EXPECT_THROW(Value(kMax + 1).toInt(), DatabaseError);
    EXPECT_THROW(Value(kMin - 1).toInt(), DatabaseError);
    // 4294967296 is 2^32, whose low 32 bits are all zero: a plain cast would quietly return 0.
    EXPECT_THROW(Value(u"4294967296"_qs).toInt(), DatabaseError);
    EXPECT_THROW(Value(3.0e9).toInt(), DatabaseError);
    // Reals are cut toward zero, not rounded down, which would give -8.
    EXPECT_EQ(Value(-7.9).toInt(), -7);
    EXPECT_TRUE(Value(1).toBool());
}

TEST_F(DatabaseTest, ByteArraysRoundTripAndEmptyOnesReadAsNoValue) {
    QByteArray all;
    // Every byte value occurs, including zero, so storage that stopped at a zero byte or went
    // through text would be noticed.
    for (int byte = 0; byte < 256; ++byte) {
        all.append(static_cast<char>(byte));
    }
    Recordset rs = Recordset::openTable(db, u"Template"_qs);
    for (const Value& data :
         {Value(all), Value(QByteArray()), Value(QByteArray("")), Value::null()}) {
        rs.addNew();
        rs.setField(u"ImageData"_qs, data);
        rs.update();
    }
    Recordset stored =
        Recordset::open(db, u"SELECT ImageData, typeof(ImageData) FROM Template ORDER BY ID"_qs);
    ASSERT_EQ(stored.recordCount(), 4);
    EXPECT_EQ(stored.field(0).toBytes(), all);
    EXPECT_EQ(stored.field(1).toString(), u"blob"_qs);
    // The first row is already checked, so the loop moves before it reads. Both empty arrays, the
    // null QByteArray and the one made from "", are stored as blobs of no length; only
    // Value::null() is NULL. toBytes gives no value for all three.
    for (const QString& type : {u"blob"_qs, u"blob"_qs, u"null"_qs}) {
        stored.moveNext();
        EXPECT_EQ(stored.field(1).toString(), type);
        EXPECT_EQ(stored.field(0).toBytes(), std::nullopt);
        EXPECT_EQ(stored.field(0).isNull(), type == u"null"_qs);
    }
}

TEST_F(DatabaseTest, CursorWalksEmptyOneAndManyRowsAsAStaticCursor) {
    for (const int rows : {0, 1, 3}) {
        SCOPED_TRACE(rows);
        // The table is shared by the rounds, so rows of the previous one must go first.
        db.execute(u"DELETE FROM Template"_qs);
        for (int row = 0; row < rows; ++row) {
            addTemplate(QString::number(row));
        }
        Recordset rs = Recordset::open(db, u"SELECT * FROM Template ORDER BY ID"_qs);
        EXPECT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.recordCount(), rows);
        // An empty set is at its beginning and its end at once; a set with rows opens on the first
        // of them.
        EXPECT_EQ(rs.isBOF(), rows == 0);
        EXPECT_EQ(rs.isEOF(), rows == 0);

        QStringList walked;
        for (rs.moveFirst(); !rs.isEOF(); rs.moveNext()) {
            walked.append(rs.field(u"TemplateName"_qs).toString());
        }
        EXPECT_EQ(walked.size(), rows);
        EXPECT_TRUE(rs.isEOF());
        // The end is reached once by moving past the last row. Moving again throws, so a loop that
        // ignores isEOF does not run on forever.
        EXPECT_EQ(errorOf([&] { rs.moveNext(); }), u"There is no current row."_qs);
        EXPECT_THROW(rs.field(0), DatabaseError);

        // From the end the cursor can go back to a row; in an empty set it stays at the end.
        rs.moveLast();
        EXPECT_EQ(rs.isEOF(), rows == 0);
        if (rows > 0) {
            EXPECT_EQ(rs.field(u"TemplateName"_qs).toString(), QString::number(rows - 1));
        }
        rs.moveFirst();
        EXPECT_EQ(rs.isBOF(), rows == 0);
        EXPECT_EQ(rs.isEOF(), rows == 0);

        rs.close();
        EXPECT_FALSE(rs.isOpen());
        // A closed set reports its end, so a loop on isEOF stops at once.
        EXPECT_TRUE(rs.isEOF());
    }
}

TEST_F(DatabaseTest, FieldsAreFoundByPositionAndByNameWithoutCase) {
    addTemplate(u"A"_qs, 5);
    Recordset rs = Recordset::open(db, u"SELECT * FROM Template"_qs);
    // Five columns make 0 to 4 the valid positions; 5 and -1 are refused below.
    ASSERT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(rs.fieldName(2), u"UseTimes"_qs);
    EXPECT_EQ(rs.field(u"usetimes"_qs).toInt(), 5);
    EXPECT_EQ(rs.field(2), rs.field(u"USETIMES"_qs));
    EXPECT_TRUE(rs.hasField(u"templatename"_qs));
    EXPECT_FALSE(rs.hasField(u"Missing"_qs));
    EXPECT_THROW(rs.field(u"Missing"_qs), DatabaseError);
    EXPECT_THROW(rs.fieldName(5), DatabaseError);
    EXPECT_THROW(rs.field(-1), DatabaseError);
    // A set made by open cannot be changed, even from a plain SELECT on one table. Changes need
    // openTable.
    EXPECT_EQ(errorOf([&] { rs.setField(u"UseTimes"_qs, 1); }),
              u"This record set cannot be changed."_qs);
    EXPECT_THROW(rs.addNew(), DatabaseError);
}

TEST_F(DatabaseTest, NewRowsGetTheirIdAndTheTablesDefaults) {
    addTemplate(u"first"_qs);
    Recordset rs = Recordset::openTable(db, u"Template"_qs);
    rs.addNew();
    // The key does not exist until update has inserted the row.
    EXPECT_TRUE(rs.field(u"ID"_qs).isNull());
    rs.setField(u"TemplateName"_qs, u"new"_qs);
    rs.setField(u"AllowPopup"_qs, true);
    rs.update();

    EXPECT_EQ(rs.recordCount(), 2);
    // After update the cursor stands on the stored row, with the key and the UseTimes default that
    // the database supplied.
    const std::int64_t firstId = rs.field(u"ID"_qs).toInt64();
    EXPECT_EQ(firstId, db.lastInsertId());
    EXPECT_EQ(rs.field(u"TemplateName"_qs).toString(), u"new"_qs);
    EXPECT_EQ(rs.field(u"UseTimes"_qs), Value(0));
    EXPECT_TRUE(rs.field(u"AllowPopup"_qs).toBool());
    // The new row is the last of the set, so one step reaches the end.
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());

    // addNew works from the end of the set, and update without a single field set inserts a row
    // made of defaults.
    rs.addNew();
    rs.update();
    EXPECT_EQ(rs.field(u"ID"_qs).toInt64(), db.lastInsertId());
    EXPECT_NE(rs.field(u"ID"_qs).toInt64(), firstId);
    EXPECT_EQ(count(u"Template"_qs), 3);

    rs.addNew();
    rs.setField(u"TemplateName"_qs, u"abandoned"_qs);
    rs.cancelUpdate();
    // Three rows are the one from addTemplate and the two stored by update; the cancelled one
    // leaves no trace in the set or the table.
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(count(u"Template"_qs), 3);
}

TEST_F(DatabaseTest, UpdateWritesOnlyTheFieldsSet) {
    const std::int64_t id = addTemplate(u"before"_qs);
    Recordset rs = Recordset::openTable(db, u"Template"_qs, u"ID = ?"_qs, {id});
    ASSERT_EQ(rs.recordCount(), 1);
    // Another writer changes a field this snapshot still holds the old value of.
    db.execute(u"UPDATE Template SET UseTimes = 7 WHERE ID = ?"_qs, {id});

    rs.setField(u"templatename"_qs, u"after"_qs);
    // A pending value can be read back before it is stored.
    EXPECT_EQ(rs.field(u"TemplateName"_qs).toString(), u"after"_qs);
    rs.update();
    // The set was opened when UseTimes was 0. Reading 7 shows that update neither wrote the old
    // value back nor kept it in the set.
    EXPECT_EQ(rs.field(u"UseTimes"_qs).toInt(), 7);
    Recordset stored = Recordset::open(db, u"SELECT TemplateName, UseTimes FROM Template"_qs);
    EXPECT_EQ(stored.field(0).toString(), u"after"_qs);
    EXPECT_EQ(stored.field(1).toInt(), 7);

    rs.setField(u"TemplateName"_qs, u"dropped"_qs);
    rs.cancelUpdate();
    EXPECT_EQ(rs.field(u"TemplateName"_qs).toString(), u"after"_qs);

    // Moving stores a pending change, as update would.
    rs.setField(u"UseTimes"_qs, 9);
    // The cursor is already on the only row, yet the call still stores the pending change.
    rs.moveFirst();
    EXPECT_EQ(Recordset::open(db, u"SELECT UseTimes FROM Template"_qs).field(0).toInt(), 9);

    // The row vanishes behind the set's back. An update that finds no row to change must throw and
    // not pass for a success.
    db.execute(u"DELETE FROM Template"_qs);
    rs.setField(u"UseTimes"_qs, 10);
    EXPECT_THROW(rs.update(), DatabaseError);
}

TEST_F(DatabaseTest, DeleteRemovesTheRowAndEitherWalkVisitsEveryRow) {
    using Walk = std::function<void(Recordset&)>;
    // Relies on deleteCurrent leaving the cursor on the following row.
    const Walk deleteOnly = [](Recordset& rs) {
        while (!rs.isEOF()) {
            rs.deleteCurrent();
        }
    };
    // Calls moveNext after each deletion, which must neither skip the row that moved up nor throw
    // after the last one is gone.
    const Walk deleteThenMove = [](Recordset& rs) {
        for (rs.moveFirst(); !rs.isEOF(); rs.moveNext()) {
            rs.deleteCurrent();
        }
    };
    for (const Walk& walk : {deleteOnly, deleteThenMove}) {
        db.execute(u"DELETE FROM Template"_qs);
        // Three rows match UseTimes = 0 and two do not. Two of the matches are neighbours in the
        // table, and in the set all three are, so a walk that skips after a deletion would leave a
        // row behind.
        for (const int useTimes : {0, 1, 0, 0, 1}) {
            addTemplate(u"t"_qs, useTimes);
        }
        Recordset rs = Recordset::openTable(db, u"Template"_qs, u"UseTimes = ?"_qs, {0});
        ASSERT_EQ(rs.recordCount(), 3);
        walk(rs);
        EXPECT_EQ(rs.recordCount(), 0);
        EXPECT_TRUE(rs.isBOF());
        EXPECT_EQ(count(u"Template"_qs), 2);
    }

    // Two rows with UseTimes 1 are left from the last round, so this row is the third by ID, and
    // two moves from the first reach it.
    const std::int64_t second = addTemplate(u"b"_qs);
    addTemplate(u"c"_qs);
    Recordset rs = Recordset::openTable(db, u"Template"_qs, {}, {}, u"ID"_qs);
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.field(u"ID"_qs).toInt64(), second);
    rs.deleteCurrent();
    // The row after the deleted one is current without a move. Three remain: the two left over and
    // "c".
    EXPECT_EQ(rs.field(u"TemplateName"_qs).toString(), u"c"_qs);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(
        Recordset::open(db, u"SELECT * FROM Template WHERE ID = ?"_qs, {second}).recordCount(), 0);

    // A row that has not been stored yet cannot be deleted.
    rs.addNew();
    EXPECT_THROW(rs.deleteCurrent(), DatabaseError);
}

TEST_F(DatabaseTest, TableNamesAreCheckedAgainstTheSchema) {
    EXPECT_EQ(db.columnNames(u"languagemap"_qs),
              (QStringList{u"ID"_qs, u"Type"_qs, u"Base"_qs, u"English"_qs}));
    // Names are looked up, not parsed: a name that already carries quotes matches no table, and
    // the engine's own sqlite_master is refused although it exists.
    for (const QString& bad : {u"Missing"_qs, u"Template; DROP TABLE Template"_qs,
                               u"\"Template\""_qs, u"sqlite_master"_qs, QString()}) {
        EXPECT_THROW(db.columnNames(bad), DatabaseError) << bad.toStdString();
        EXPECT_THROW(Recordset::openTable(db, bad), DatabaseError) << bad.toStdString();
    }
    // The count succeeds only if Template still exists, so the DROP hidden in a name did not run.
    EXPECT_EQ(count(u"Template"_qs), 0);

    // Names that need quoting are quoted wherever they are placed.
    db.execute(
        u"CREATE TABLE \"Odd \"\"Name\"\"\" (ID INTEGER PRIMARY KEY, \"Col \"\"A\"\"\" TEXT)"_qs);
    // Callers pass the bare name in any letter case, and column names come back without quotes.
    EXPECT_EQ(db.columnNames(u"odd \"name\""_qs), (QStringList{u"ID"_qs, u"Col \"A\""_qs}));
    Recordset rs = Recordset::openTable(db, u"ODD \"NAME\""_qs);
    rs.addNew();
    rs.setField(u"col \"a\""_qs, u"value"_qs);
    rs.update();
    // The row was inserted by the update just above and is still current, so this change is
    // written to that same row.
    rs.setField(u"Col \"A\""_qs, u"changed"_qs);
    rs.update();
    EXPECT_EQ(Recordset::open(db, u"SELECT * FROM \"Odd \"\"Name\"\"\""_qs).field(1).toString(),
              u"changed"_qs);
    rs.deleteCurrent();
    // The count helper does no quoting, so here the name is written as SQL.
    EXPECT_EQ(count(u"\"Odd \"\"Name\"\"\""_qs), 0);
}

TEST_F(DatabaseTest, NoCaseKeyColumnsMatchWhateverTheLetterCase) {
    db.execute(u"INSERT INTO LanguageMap (Type, Base, English) VALUES (0, ?, ?)"_qs,
               {u"Hint"_qs, u"Hint"_qs});
    // The query has no case handling of its own; the column's collation makes the comparison
    // ignore case.
    for (const QString& key : {u"Hint"_qs, u"HINT"_qs, u"hint"_qs, u"hInT"_qs}) {
        Recordset rs = Recordset::open(db, u"SELECT * FROM LanguageMap WHERE Base = ?"_qs, {key});
        EXPECT_EQ(rs.recordCount(), 1) << key.toStdString();
    }
    // Ignoring case does not loosen the match to a prefix.
    EXPECT_EQ(Recordset::open(db, u"SELECT * FROM LanguageMap WHERE Base = ?"_qs, {u"Hin"_qs})
                  .recordCount(),
              0);
}

}  // namespace
