// The flat-machine plug-in as the editor meets it: loaded from the program
// folder by the library name a document stores, its objects made by its
// factory exports and freed by the plug-in itself.

#include "flatmachine/tests/MessageLog.h"
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "platform/database/Database.h"
#include "platform/folders/FolderRules.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/MachinePlugin.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QToolBar>

#include <vector>

namespace {

using namespace stitchbed;
using platform::db::Connection;
using platform::db::Recordset;

// Loads the plug-in afresh for each test and makes machine objects only through its factory
// exports, as a document does. The language manager is started before the load and stopped in
// TearDown.
class VelmarPlugin : public StartedStore {
protected:
    void SetUp() override {
        // An earlier test may have left Chinese current; the names these
        // tests expect are the English ones.
        CLanguageHelper::StartLanguageManager(1);
        CLanguageHelper::SetCurLanguage(u"English"_qs);
        // Create needs a loaded library, so a failed load ends the set-up here and prints the
        // loader's reason.
        ASSERT_TRUE(m_plugin.load(vektest::programFolder(), u"Velmar.dll"_qs))
            << m_plugin.library().errorString().toStdString();
        // The free function must lie in the plug-in's own module, or an object could be given back
        // to another heap than the one it came from.
        ASSERT_EQ(platform::ModuleHandle::containing(
                      reinterpret_cast<const void*>(m_plugin.freeFunction())),
                  m_plugin.library().module());
    }

    void TearDown() override { CLanguageHelper::StopLanguageManager(); }

    MachineTypePtr Create(const QString& factory) const { return m_plugin.create(factory); }
    MachineTypePtr Create(const QString& factory, const QString& machine) const {
        return m_plugin.create(factory, machine);
    }

    vektest::MachinePlugin m_plugin;  // declared first: outlives every object it made
};

TEST_F(VelmarPlugin, TwoDocumentsMachinesAnswerEachForItsOwn) {
    // Known values to compare with at the end: a lookup that wrote a machine's own data into the
    // settings, such as the three systems of MV-52 3S, would change them.
    SetVelmarParameters(VelmarSystem, 4);
    SetVelmarParameters(VelmarPullBoard, 0);

    const MachineTypePtr wide = Create(u"Morvalt"_qs, u"MV-80 4S"_qs);
    // The factory's Chinese name and a machine name in small letters must lead to the same records
    // as the usual spelling.
    const MachineTypePtr narrow = Create(u"莫尔瓦特"_qs, u"mv-52 3s"_qs);
    ASSERT_TRUE(wide && narrow);

    EXPECT_EQ(wide->GetMachineName(), u"MV-80 4S"_qs);
    EXPECT_EQ(narrow->GetMachineName(), u"MV-52 3S"_qs);
    EXPECT_EQ(wide->GetFactoryId(), 10);
    EXPECT_EQ(narrow->GetFactoryId(), 10);
    for (CStitchbedType* machine : {wide.get(), narrow.get()}) {
        EXPECT_EQ(machine->GetMachineType(), 2);
        EXPECT_EQ(machine->GetFileNameLength(), 8);
        EXPECT_EQ(machine->GetFuncIndIndex(), 15);
        EXPECT_FALSE(machine->OriginIsTop());
        EXPECT_TRUE(machine->HasFuncView());
        EXPECT_EQ(machine->GetMachineHinstance(), m_plugin.library().module());
        EXPECT_EQ(machine->GetFactoryName(), u"Morvalt"_qs);
    }
    // Looking machines up leaves the settings' defaults as they were.
    EXPECT_EQ(GetVelmarParameters(VelmarSystem), 4);
    EXPECT_EQ(GetVelmarParameters(VelmarPullBoard), 0);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(VelmarPlugin, UnknownNamesFallBackOrLeaveAProbeWithoutFactory) {
    const MachineTypePtr fallback = Create(u"morvalt"_qs, u"No Such Model"_qs);
    EXPECT_EQ(fallback->GetMachineName(), u"MV-52 3S"_qs);  // the factory's first

    const MachineTypePtr first = Create(u"Morvalt"_qs);
    EXPECT_EQ(first->GetMachineId(), fallback->GetMachineId());

    // An unknown model falls back to the factory's first machine, but an unknown factory has none
    // to offer. The object is still made, with ids of -1 and an empty name, so a caller has to
    // look at the id and not at the pointer.
    const MachineTypePtr probe = Create(u"No Such Factory"_qs);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GetFactoryId(), -1);
    EXPECT_EQ(probe->GetMachineId(), -1);
    EXPECT_TRUE(probe->GetMachineName().isEmpty());

    // Freeing null must simply return; there is no result to check, only that the call comes back.
    m_plugin.freeFunction()(nullptr);
}

}  // namespace

namespace {

TEST_F(VelmarPlugin, EveryMachineOfTheDatabaseAnswersForItself) {
    const MachineTypePtr probe = Create(u"Morvalt"_qs);
    QStringList names;
    probe->GetMachineNames(names);
    ASSERT_GE(names.size(), 5);
    for (const QString& name : names) {
        const MachineTypePtr machine = Create(u"Morvalt"_qs, name);
        // A name that wasn't found would fall back to the factory's first machine, so comparing
        // the names exposes a failed lookup.
        EXPECT_EQ(machine->GetMachineName(), name);
        EXPECT_GT(machine->GetMachineId(), 0) << name.toStdString();
        EXPECT_EQ(machine->GetMachineType(), 2);
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

// The user's copy of the machine database, as a start of the plug-in finds it.
QString userCopyPath() {
    return platform::userDataFolder() + u"Velmar.db"_qs;
}

QString shippedPath() {
    return vektest::programFolder() + u"Velmar.db"_qs;
}

// Gives bare file names; a caller has to put the user data folder in front before reading one.
QStringList movedAsideCopies() {
    return QDir(platform::userDataFolder()).entryList({u"Velmar.db.damaged-*"_qs}, QDir::Files);
}

// The shipped file without one of its tables: a sound database all the same.
QByteArray ShippedWithout(const QString& table) {
    const QString path = vektest::scratchFolder() + u"without.db"_qs;
    EXPECT_TRUE(QFile::copy(shippedPath(), path));
    // QFile::copy hands on the source's permissions, and the shipped file may be read-only, while
    // the DROP needs write access.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection db;
    db.open(path);
    db.execute(u"DROP TABLE "_qs + table);
    // Closed before the file is read, so that the bytes returned hold the finished change.
    db.close();
    return vektest::readFile(path);
}

TEST_F(VelmarPlugin, ADamagedCopyIsReplacedOnceWithOneMessageNamingWhereItWent) {
    const QByteArray shipped = vektest::readFile(shippedPath());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The first three are not usable database files. The last opens without error but lacks a
    // table the plug-in needs, so opening the copy is not enough to accept it.
    const std::vector<Case> cases{
        {"truncated", shipped.left(shipped.size() / 3)},
        {"garbage", QByteArray("\x13\x37 no machines in here ").repeated(300)},
        {"zero-length", QByteArray()},
        {"without the factories", ShippedWithout(u"Factory"_qs)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files moved aside by earlier cases stay in the folder, so each case takes the names from
        // before away from those after and is left with its own.
        const QStringList before = movedAsideCopies();
        vektest::writeFile(userCopyPath(), c.bytes);
        vektest::presenter().clear();
        EXPECT_EQ(Create(u"Morvalt"_qs, u"MV-80 4S"_qs)->GetMachineName(), u"MV-80 4S"_qs);

        QStringList moved = movedAsideCopies();
        for (const QString& earlier : before) {
            moved.removeOne(earlier);
        }
        // Exactly one, and asserted, since front() below needs an entry.
        ASSERT_EQ(moved.size(), 1);
        const QString movedPath = platform::userDataFolder() + moved.front();
        // The damaged copy is moved, not rewritten: its bytes are kept as they were, even when
        // there are none.
        EXPECT_EQ(vektest::readFile(movedPath), c.bytes);
        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        const QString shown = vektest::presenter().boxes().front().text;
        EXPECT_TRUE(shown.contains(movedPath)) << shown.toStdString();

        // The second start finds the replaced copy and must neither complain nor move anything
        // again; the boxes are cleared so that the first message isn't counted.
        vektest::presenter().clear();
        EXPECT_EQ(Create(u"Morvalt"_qs, u"MV-80 4S"_qs)->GetMachineName(), u"MV-80 4S"_qs);
        EXPECT_TRUE(vektest::presenter().boxes().empty());
    }
}

TEST_F(VelmarPlugin, AnOlderCopyKeepsTheUsersTemplatesAndTakesTheShippedMachines) {
    // As an earlier build left it: without one machine, with a template the
    // user saved, a standard template the user has used, and carrier 3 put
    // on the right in "Yarn Position" when the carrier's name was another.
    QFile::remove(userCopyPath());
    // QFile::copy doesn't overwrite, so the old copy had to be removed first.
    ASSERT_TRUE(QFile::copy(shippedPath(), userCopyPath()));
    QFile(userCopyPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        // The block ends this connection before the plug-in opens the same file.
        Connection older;
        older.open(userCopyPath());
        // Marks the copy as older than the shipped database; the last check expects the shipped
        // number in its place.
        older.execute(u"PRAGMA user_version = 1"_qs);
        older.execute(u"DELETE FROM machine WHERE Name = 'MV-80 4S'"_qs);
        older.execute(u"UPDATE Template SET UseTimes = 7 WHERE ID = 1"_qs);
        // Changes both columns of one row because they are treated differently: the position is
        // the user's and must last, the name belongs to the shipped data and must be renewed.
        older.execute(
            u"UPDATE YarnPos SET YarnOrgPos = 'YARN_POS_RIGHT', YarnName = 'old' WHERE ID = 3"_qs);
        older.execute(
            u"INSERT INTO Template (TemplateName, ImageWidth, ImageHeight, TypeId, IsStandard, "
            "ImageData) VALUES ('My Rib', 2, 1, 2, 0, X'0102')"_qs);
    }

    // Making the machine brings the copy up to date. Asking for the one deleted above shows that
    // the shipped machines were taken over, as a missing name would give the factory's first
    // machine.
    EXPECT_EQ(Create(u"Morvalt"_qs, u"MV-80 4S"_qs)->GetMachineName(), u"MV-80 4S"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    Connection copy;
    copy.open(userCopyPath(), Connection::Mode::ReadOnly);
    Connection shipped;
    shipped.open(shippedPath(), Connection::Mode::ReadOnly);
    const auto number = [](Connection& db, const QString& sql) {
        return Recordset::open(db, sql).field(0).toInt();
    };
    // Counted rather than looked up, so a template that was lost and one that was carried over
    // twice both fail.
    EXPECT_EQ(number(copy,
                     u"SELECT count(*) FROM Template WHERE TemplateName = 'My Rib' AND "
                     "IsStandard = 0 AND ImageData = X'0102'"_qs),
              1);
    EXPECT_EQ(number(copy, u"SELECT UseTimes FROM Template WHERE ID = 1"_qs), 7);
    // Joins name and position into one string, so a single comparison covers both columns.
    const auto carrier = [](Connection& db, int id) {
        const Recordset row =
            Recordset::open(db, u"SELECT YarnName, YarnOrgPos FROM YarnPos WHERE ID = ?"_qs, {id});
        return (row.field(0).toString() + u' ' + row.field(1).toString()).toStdString();
    };
    // The shipped name 3 replaces 'old', while the position the user chose stays.
    EXPECT_EQ(carrier(copy, 3), "3 YARN_POS_RIGHT");
    // A carrier the user never touched must match the shipped row in full.
    EXPECT_EQ(carrier(copy, 4), carrier(shipped, 4));
    EXPECT_EQ(number(copy, u"PRAGMA user_version"_qs), number(shipped, u"PRAGMA user_version"_qs));
}

TEST_F(VelmarPlugin, TheColorSchemeCommandSeedsTheDefaultScheme) {
    const QString seeded = platform::userDataFolder() + u"CfgFiles/VM.CSF"_qs;
    // With the file gone beforehand, the one read at the end can only have been written by the
    // command.
    QFile::remove(seeded);
    const MachineTypePtr machine = Create(u"Morvalt"_qs);
    ASSERT_TRUE(machine);
    velmartest::MessageLog mainWindow;
    QToolBar bar;
    // An index of -1 means a list with no selection, so -2 tells a dialog that never opened from
    // one that opened with nothing chosen.
    int selected = -2;
    // Set up before the command, which doesn't return until its modal dialog is closed; the
    // handler notes the selection and then rejects the dialog.
    vektest::whenModal<QDialog>([&selected](QDialog& dialog) {
        selected = dialog.findChild<QComboBox*>()->currentIndex();
        dialog.reject();
    });
    EXPECT_FALSE(machine->ExecMachineMenu(43054, &mainWindow, {}, bar));
    EXPECT_EQ(selected, 0);
    // The scheme is seeded even though the dialog was rejected, as an exact copy of the one in the
    // program folder.
    EXPECT_EQ(vektest::readFile(seeded),
              vektest::readFile(vektest::programFolder() + u"CfgFiles/VM.CSF"_qs));
}

}  // namespace
