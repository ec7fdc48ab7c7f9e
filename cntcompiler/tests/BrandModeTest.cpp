/*
 * Checks that brand mode is on unless a marker named `Pellok.ini` exists in the program folder or
 * the user data folder, and that the command line can turn it on again.
 */
#include "cntcompiler/BrandMode.h"
#include "platform/folders/FolderRules.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using pellok::BrandModeAtStart;
using pellok::CompileSettings;
using pellok::ProbeBrandMode;

namespace {

class BrandMode : public testing::Test {
protected:
    // The user data folder is not tied to one test, so a marker left there would turn the mode off
    // in the next one.
    void TearDown() override { QFile::remove(platform::userDataFolder() + "Pellok.ini"); }

    const QString programFolder_ = vektest::scratchFolder();
};

TEST_F(BrandMode, OnWithoutMarker) {
    EXPECT_TRUE(ProbeBrandMode(programFolder_));
    EXPECT_TRUE(BrandModeAtStart(CompileSettings{}, programFolder_));
}

TEST_F(BrandMode, EmptyMarkerInEitherFolderTurnsItOff) {
    for (const QString& folder : {programFolder_, platform::userDataFolder()}) {
        vektest::writeFile(folder + "Pellok.ini", {});
        EXPECT_FALSE(ProbeBrandMode(programFolder_)) << folder.toStdString();
        EXPECT_FALSE(BrandModeAtStart(CompileSettings{}, programFolder_));
        QFile::remove(folder + "Pellok.ini");
    }
}

// As for the settings: a marker that cannot be removed keeps counting.
TEST_F(BrandMode, AMarkerThatDoesNotOpenCountsToo) {
    // A folder under the marker's name exists but cannot be opened as a file, so a check that
    // relied on opening it would miss the marker.
    ASSERT_TRUE(QDir().mkpath(programFolder_ + "Pellok.ini"));
    EXPECT_FALSE(ProbeBrandMode(programFolder_));
}

TEST_F(BrandMode, BrevaneTurnsItOnAgain) {
    vektest::writeFile(programFolder_ + "Pellok.ini", "[x]\n");
    EXPECT_TRUE(BrandModeAtStart(pellok::ParseCommandLine({"BREVANE=1"}), programFolder_));
    EXPECT_FALSE(BrandModeAtStart(pellok::ParseCommandLine({"BREVANE=0"}), programFolder_));
}

}  // namespace
