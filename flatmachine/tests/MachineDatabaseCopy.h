#pragma once

#include "platform/database/Database.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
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
    }

    // New machines make canvases of their own shape, `width` x `height`
    // pattern cells, without asking.
    static void UseShapedCanvases(int width, int height) {
        constexpr int kMainSelect = 8;
        constexpr int kShapeOfOwnSize = 6;
        SetMainParameters(kMainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, kShapeOfOwnSize);
        SetVelmarParameters(VelmarShapeWidth, width);
        SetVelmarParameters(VelmarShapeHeight, height);
    }

    platform::db::Connection m_db;
};

}  // namespace velmartest
