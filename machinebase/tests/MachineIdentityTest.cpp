/*
 * Runs a machine type against a small real database to check how it finds a factory's id by name
 * and then lists that factory's models. Each test starts from the tables that SetUp builds, and a
 * DatabaseMachine borrows the fixture's connection. The id found by InitFactoryId decides which
 * rows GetMachineNames adds, so the two are called in that order. Failures show as message boxes
 * in the test presenter, and the exact counts hold only if it starts each test empty.
 */
#include "machinebase/StitchbedType.h"
#include "platform/database/Database.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Recordset;
using stitchbed::CStitchbedType;

// A machine type on a database that the test opened, as a plug-in sets it up.
class DatabaseMachine : public CStitchbedType {
public:
    // Stores the bare pointer, so the connection must outlive the machine; nullptr stands for a
    // database that was never opened.
    explicit DatabaseMachine(Connection* connection) { m_pConnection = connection; }
    using CStitchbedType::InitFactoryId;
};

class MachineIdentity : public testing::Test {
protected:
    void SetUp() override {
        m_db.create(vektest::scratchFolder() + u"machine.db"_qs);
        m_db.execute(u"CREATE TABLE Factory (ID INTEGER PRIMARY KEY, Name TEXT, NameEng TEXT)"_qs);
        m_db.execute(
            u"CREATE TABLE machine (ID INTEGER PRIMARY KEY, FactoryId INTEGER, Name TEXT)"_qs);
        // Ids 7 and 9 share a Name but differ in NameEng, to show which row wins a tie; 12 has an
        // empty Name, so just its NameEng can match.
        m_db.execute(
            u"INSERT INTO Factory VALUES (3, '飞虎', 'Flying Tiger'), (7, 'Twin', 'Twin A'),"
            " (9, 'Twin', 'Twin B'), (12, '', 'Nameless')"_qs);
        // Model 2 belongs to another factory, 3 has a NULL name and 4 an empty one, so a listing
        // for factory 3 shows how each is treated.
        m_db.execute(
            u"INSERT INTO machine VALUES (1, 3, 'FT-1'), (2, 7, 'Twin model'),"
            " (3, 3, NULL), (4, 3, ''), (5, 3, 'FT-2')"_qs);
    }

    Connection m_db;
};

TEST_F(MachineIdentity, FindsTheFactoryByEitherNameAndTheFirstRowWins) {
    struct Case {
        QString name;
        bool found;
        int id;
    };
    const Case cases[] = {
        {u"飞虎"_qs, true, 3},   {u"Flying Tiger"_qs, true, 3}, {u"Twin"_qs, true, 7},
        {u"Twin B"_qs, true, 9}, {u"Nameless"_qs, true, 12},    {u"Unknown"_qs, false, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        // A new machine for each case makes a miss read -1 instead of the id an earlier case
        // found.
        DatabaseMachine machine(&m_db);
        EXPECT_EQ(machine.InitFactoryId(test.name), test.found);
        EXPECT_EQ(machine.GetFactoryId(), test.id);
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(MachineIdentity, AMissFromAKnownFactoryKeepsItsId) {
    DatabaseMachine machine(&m_db);
    ASSERT_TRUE(machine.InitFactoryId(u"Twin A"_qs));
    EXPECT_FALSE(machine.InitFactoryId(u"Unknown"_qs));
    EXPECT_EQ(machine.GetFactoryId(), 7);
}

TEST_F(MachineIdentity, AppendsTheFactorysNamedModelsInRowOrder) {
    DatabaseMachine machine(&m_db);
    QStringList names{u"kept"_qs};
    machine.GetMachineNames(names);
    EXPECT_EQ(names, QStringList{u"kept"_qs}) << "no factory yet: FactoryId -1 has no models";

    ASSERT_TRUE(machine.InitFactoryId(u"Flying Tiger"_qs));
    machine.GetMachineNames(names);
    // Of factory 3's rows 1, 3, 4 and 5 the NULL name is left out, while the empty one gives an
    // empty entry.
    EXPECT_EQ(names, (QStringList{u"kept"_qs, u"FT-1"_qs, QString(), u"FT-2"_qs}));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(MachineIdentity, WithoutAConnectionBothFailWithAMessage) {
    DatabaseMachine machine(nullptr);
    QStringList names{u"kept"_qs};
    EXPECT_FALSE(machine.InitFactoryId(u"Twin"_qs));
    machine.GetMachineNames(names);

    EXPECT_EQ(machine.GetFactoryId(), -1);
    EXPECT_EQ(names, QStringList{u"kept"_qs});
    ASSERT_EQ(vektest::presenter().boxes().size(), 2u);
    for (const platform::MessageBox& box : vektest::presenter().boxes()) {
        EXPECT_EQ(box.text, u"The machine database is not open."_qs);
        EXPECT_EQ(box.buttons, platform::BoxButtons::Ok);
    }
}

TEST_F(MachineIdentity, ADatabaseErrorShowsTheEnginesTextAndFails) {
    m_db.execute(u"DROP TABLE Factory"_qs);
    m_db.execute(u"DROP TABLE machine"_qs);
    QString engineText;
    try {
        // The missing table is queried directly to learn the engine's wording, so the test does
        // not depend on a fixed text.
        Recordset::open(m_db, u"SELECT * FROM Factory"_qs);
    } catch (const DatabaseError& failure) {
        engineText = failure.message();
    }
    ASSERT_FALSE(engineText.isEmpty());

    DatabaseMachine machine(&m_db);
    QStringList names;
    EXPECT_FALSE(machine.InitFactoryId(u"Twin"_qs));
    machine.GetMachineNames(names);

    EXPECT_EQ(machine.GetFactoryId(), -1);
    EXPECT_TRUE(names.isEmpty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 2u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, engineText);
    EXPECT_EQ(vektest::presenter().boxes()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_NE(vektest::presenter().boxes()[1].text.indexOf(u"machine"_qs), -1);
}

TEST_F(MachineIdentity, AnIdOutsideTheIntegerRangeIsAnErrorNotAWrongId) {
    // 4294967296 is 2 to the 32nd: cut to 32 bits it would become 0 and pass for a real id.
    m_db.execute(u"INSERT INTO Factory VALUES (4294967296, 'Huge', 'Huge')"_qs);
    DatabaseMachine machine(&m_db);
    EXPECT_FALSE(machine.InitFactoryId(u"Huge"_qs));
    EXPECT_EQ(machine.GetFactoryId(), -1);
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
}

}  // namespace
