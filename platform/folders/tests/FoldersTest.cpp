/*
 * Checks the folder rules, the seeding of user files, the module look-up and the line format of
 * the journal. The folder tests read the same environment variables as the code under test, so
 * they rely on the test environment having set them. Seeding writes into the per-user data folder,
 * and the journal test works on the real journal path of that environment.
 */
#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using vektest::readFile;
using vektest::writeFile;

TEST(Folders, UserFoldersFollowTheEnvironmentAndEndInASeparator) {
    EXPECT_EQ(platform::userConfigFolder(),
              QDir(qEnvironmentVariable("VEK_CONFIG_DIR")).absolutePath() + u'/');
    EXPECT_EQ(platform::userDataFolder(),
              QDir(qEnvironmentVariable("VEK_DATA_DIR")).absolutePath() + u'/');
    EXPECT_EQ(platform::userStateFolder(),
              QDir(qEnvironmentVariable("XDG_STATE_HOME")).absolutePath() + u"/Morvalt VEK/"_qs);
}

TEST(Folders, WithoutItsOwnVariableTheDataFolderIsCreatedInTheXdgFolder) {
    const QByteArray dataDir = qgetenv("VEK_DATA_DIR");
    const QString xdg = vektest::scratchFolder();
    // An empty variable counts as unset, which makes the look-up fall through to XDG_DATA_HOME.
    qputenv("VEK_DATA_DIR", "");
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
    const QString folder = platform::userDataFolder();
    // Put back before the checks, since later tests find their data folder through this variable.
    qputenv("VEK_DATA_DIR", dataDir);
    EXPECT_EQ(folder, xdg + u"Morvalt VEK/"_qs);
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(Folders, SeedingCopiesAMissingFileOnceAndNeverOverwritesTheUsersCopy) {
    const QString shipped = vektest::scratchFolder();
    writeFile(shipped + u"seed.db"_qs, "shipped");

    QString error;
    const QString copy = platform::seedUserFile(shipped, u"seed.db"_qs, &error);
    ASSERT_EQ(copy, platform::userDataFolder() + u"seed.db"_qs) << error.toStdString();
    EXPECT_EQ(readFile(copy), "shipped");

    // The contents now differ from the shipped file, so a second copying would show in the last
    // check.
    writeFile(copy, "edited by the user");
    EXPECT_EQ(platform::seedUserFile(shipped, u"seed.db"_qs, &error), copy);
    EXPECT_EQ(readFile(copy), "edited by the user");
}

TEST(Folders, SeedingAFileThatWasNeverShippedFailsWithItsName) {
    QString error;
    EXPECT_TRUE(
        platform::seedUserFile(vektest::scratchFolder(), u"absent.db"_qs, &error).isEmpty());
    EXPECT_TRUE(error.contains(u"absent.db"_qs));
}

TEST(Folders, ModulePathNamesTheModuleHoldingAnAddress) {
    // The function's own address serves as the probe, as it lies in the platform library and not
    // in the test program.
    const QString path = platform::modulePath(reinterpret_cast<const void*>(&platform::modulePath));
    EXPECT_TRUE(path.endsWith(u"/libvekplatform.so"_qs)) << path.toStdString();
    EXPECT_EQ(platform::moduleFolder(reinterpret_cast<const void*>(&platform::modulePath)),
              vektest::programFolder());
}

TEST(Journal, AppendsOneLinePerCallWithSourceLineCodeAndText) {
    // Lines left by earlier calls would upset the count below.
    QFile::remove(platform::journalFilePath());
    platform::String_Print(u"StitchbedType"_qs, 120, 65557, u"doc section err."_qs);
    platform::String_Print(u"BaseShapeFactory"_qs, 7, 65557, u"NoShape err."_qs);

    const QList<QByteArray> lines = readFile(platform::journalFilePath()).split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last newline
    // Only the end of the line is compared, which leaves room for whatever the journal puts before
    // the source name.
    EXPECT_TRUE(lines[0].endsWith("StitchbedType(120) 65557: doc section err."));
    EXPECT_TRUE(lines[1].endsWith("BaseShapeFactory(7) 65557: NoShape err."));
}

}  // namespace
