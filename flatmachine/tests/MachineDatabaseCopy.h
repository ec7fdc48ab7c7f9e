#pragma once

#include "platform/database/Database.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

// The machine database as shipped, as the user's copy that the plug-in
// opens, open for the changes a test makes to it; a fresh settings store.
namespace velmartest {

class MachineDatabaseCopy : public StartedStore {
protected:
    void SetUp() override {
        const QString copy = QDir(qEnvironmentVariable("VEK_DATA_DIR")).filePath(u"Velmar.db"_qs);
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(vektest::programFolder() + u"Velmar.db"_qs, copy));
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_db.open(copy);
        // Until the shipped database has them: the colour tables the tests fill.
        for (const char16_t* table :
             {u"CREATE TABLE IF NOT EXISTS ColorItemAndDef (MachineId INTEGER, ColorID INTEGER, "
              u"ColorFore INTEGER, ColorName TEXT, ColorType TEXT, ColorValue INTEGER)",
              u"CREATE TABLE IF NOT EXISTS ColorBar (MachineId INTEGER, ViewType TEXT)",
              u"CREATE TABLE IF NOT EXISTS ViewColorBarItem (MachineId INTEGER, ViewType TEXT, "
              u"BarName TEXT, ColorID INTEGER)"}) {
            m_db.execute(QString::fromUtf16(table));
        }
    }

    platform::db::Connection m_db;
};

}  // namespace velmartest
