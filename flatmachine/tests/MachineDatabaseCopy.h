#pragma once

#include "platform/database/Database.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace velmartest {

// The machine database as shipped, as the user's copy that the plug-in
// opens; its path.
inline QString CopyMachineDatabase() {
    const QString copy = QDir(qEnvironmentVariable("VEK_DATA_DIR")).filePath(u"Velmar.db"_qs);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(vektest::programFolder() + u"Velmar.db"_qs, copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// New machines make canvases of their own shape, `width` x `height` pattern
// cells, without asking.
inline void UseShapedCanvases(int width, int height) {
    constexpr int kShapeOfOwnSize = 6;
    SetMainParameters(MainSelect, 1);
    SetVelmarParameters(VelmarShapeSelect, kShapeOfOwnSize);
    SetVelmarParameters(VelmarShapeWidth, width);
    SetVelmarParameters(VelmarShapeHeight, height);
}

// The machine database copied, open for the changes a test makes to it; a
// fresh settings store.
class MachineDatabaseCopy : public StartedStore {
protected:
    void SetUp() override { m_db.open(CopyMachineDatabase()); }

    platform::db::Connection m_db;
};

}  // namespace velmartest
