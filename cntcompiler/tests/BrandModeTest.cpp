#include "cntcompiler/BrandMode.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using pellok::BrandModeAtStart;
using pellok::CompileSettings;
using pellok::ProbeBrandMode;
using pellok::UserDataFolder;

namespace {

class BrandMode : public testing::Test {
protected:
    void TearDown() override { QFile::remove(UserDataFolder() + "Pellok.ini"); }

    const QString programFolder_ = vektest::scratchFolder();
};

TEST_F(BrandMode, OnWithoutMarker) {
    EXPECT_TRUE(ProbeBrandMode(programFolder_));
    EXPECT_TRUE(BrandModeAtStart(CompileSettings{}, programFolder_));
}

TEST_F(BrandMode, EmptyMarkerInEitherFolderTurnsItOff) {
    for (const QString& folder : {programFolder_, UserDataFolder()}) {
        vektest::writeFile(folder + "Pellok.ini", {});
        EXPECT_FALSE(ProbeBrandMode(programFolder_)) << folder.toStdString();
        EXPECT_FALSE(BrandModeAtStart(CompileSettings{}, programFolder_));
        QFile::remove(folder + "Pellok.ini");
    }
}

TEST_F(BrandMode, BrevaneTurnsItOnAgain) {
    vektest::writeFile(programFolder_ + "Pellok.ini", "[x]\n");
    EXPECT_TRUE(BrandModeAtStart(pellok::ParseCommandLine({"BREVANE=1"}), programFolder_));
    EXPECT_FALSE(BrandModeAtStart(pellok::ParseCommandLine({"BREVANE=0"}), programFolder_));
}

TEST(UserDataFolder, FollowsTheVariables) {
    const QByteArray dataDir = qgetenv("VEK_DATA_DIR");
    EXPECT_EQ(UserDataFolder(), QDir(QString::fromLocal8Bit(dataDir)).path() + '/');

    const QString xdg = vektest::scratchFolder();
    qputenv("VEK_DATA_DIR", "");
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
    const QString folder = UserDataFolder();
    qputenv("VEK_DATA_DIR", dataDir);
    EXPECT_EQ(folder, xdg + "Morvalt VEK/");
    EXPECT_TRUE(QDir(folder).exists());
}

}  // namespace
