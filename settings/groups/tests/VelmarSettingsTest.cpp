/*
 * Tests the Velmar settings, whose values come from two places. Keys 2 to 82 and one text live in
 * the settings file and are checked against tables, while key 1 depends on whether a file named
 * Pellok.ini exists: present means mode 0, absent means mode 1. BrandModeTest drives that marker
 * through the public getters and setters in the user's data folder. BrandMarkerTest works on
 * BrandMarker directly with two scratch folders, so that an installed marker and a failed removal
 * can be set up.
 */
#include "settings/groups/VelmarSettings.h"

#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"
#include "settings/store/BrandMarker.h"
#include "settings/tests/StartedStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Keys 2 to 82 as installed systems have them stored.
constexpr IntRow kVelmarRows[] = {
    {2, u"ShapeWidth", 1024},
    {3, u"ShapeHeight", 1024},
    {4, u"ShapeSelect", 0},
    {5, u"CreateRibbing", 0},
    {6, u"Ribbing", -1},
    {7, u"Package", -1},
    {8, u"Needles", 0},
    {9, u"Revolutions", 0},
    {10, u"BodyRevolutions", 0},
    {11, u"BodyType", -1},
    {12, u"MachineWidth", 0},
    {13, u"MachineNeedle", 0},
    {14, u"MachineHead", 0},
    {15, u"System", 0},
    {16, u"PullBoard", 1},
    {17, u"YarnPos", 0},
    {18, u"ChangeAct", 0},
    {19, u"SingleViewExport", 0},
    {20, u"PreCheck", 0},
    {21, u"1x1Conversion", 0},
    {22, u"FBTransfer", 0},
    {23, u"ThumbHeight", 64},
    {24, u"ThumbWidth", 64},
    {25, u"SaveExpand", 1},
    {26, u"DeleteExpandEmpty", 1},
    {27, u"JacquardTuckMode", 0},
    {28, u"JacquardTuckFall", 1},
    {29, u"JacquardTuckDistance", 4},
    {30, u"JacquardTuckInterval", 5},
    {31, u"JacquardTuckNumber", 1},
    {32, u"JacquardTuckPosition", 0},
    {33, u"JacquardBackMode", 1},
    {34, u"JacquardSpeed", 1},
    {35, u"JacquardNew", 0},
    {36, u"JacquardConnect", 1},
    {37, u"JacquardLycar", 0},
    {38, u"JacquardSingleSide", 0},
    {39, u"WaySafeNeedle", 50},
    {40, u"IntarsiaSafeNeedle", 10},
    {41, u"VNeckSafeNeedle", 30},
    {42, u"BlackCircle", 0},
    {43, u"IntarsiaConnect", 0},
    {44, u"IntarsiaPlace", 0},
    {45, u"IntarsiaIn", 1},
    {46, u"IntarsiaSingle", 0},
    {47, u"IntarsiaInTuckKnit", 1},
    {48, u"IntarsiaFallInterval", 2},
    {49, u"IntarsiaFallTimes", 2},
    {50, u"IntarsiaInMinPin", 2},
    {51, u"IntarsiaInSection", 1},
    {52, u"IntarsiaJacquardSection", 0},
    {53, u"IntarsiaJacquardConnect", 0},
    {54, u"IntarsiaSpeed", 1},
    {55, u"IntarsiaDiamond", 0},
    {56, u"VNeckIntarsia", 1},
    {57, u"CompileOptions", 1},
    {58, u"191_198", 0},
    {59, u"CompileFinal", 1},
    {60, u"CntAlign", 3},
    {61, u"MergeKnitTransfer", 1},
    {62, u"AutoYarnOut", 0},
    {63, u"AutoYarnFollow", 5},
    {64, u"AutoYarnIn", 1},
    {65, u"TieColor", 0},
    {66, u"AutoPackagePage", 1},
    {67, u"TuckAutoConnection", 0},
    {68, u"DisableTuck2", 0},
    {69, u"AutoStar", 0},
    {70, u"StitchScope", 4},
    {71, u"PartKint", 10},
    {72, u"KnitWhole", 10},
    {73, u"ExpandMode", 0},
    {74, u"FallMode", 0},
    {75, u"SinkEnableTransition", 0},
    {76, u"EnablePartialPackage", 0},
    {77, u"CompileCnt", 0},
    {78, u"IntarsiaDoubleYarn", 1},
    {79, u"ReduceRocking", 16},
    {80, u"MergeDifferSpeed", 1},
    {81, u"YarnStayRows", 3},
    {82, u"MachineSizesOf", -1},
};
constexpr TextRow kVelmarTexts[] = {{VelmarFileCsf, u"FileCsf", u""}};
// 83 is the first number after the last row of the integer table.
constexpr int kUnnamedVelmarKeys[] = {83};

using VelmarSettingsTest = StartedStore;

TEST_F(VelmarSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    expectKeyTable({u"Velmar", prefsmith::velmarGroup, kVelmarRows, GetVelmarParameters,
                    SetVelmarParameters, kUnnamedVelmarKeys, 0, kVelmarTexts,
                    GetVelmarStringParameters, SetVelmarStringParameters});
    // Key 1, the brand mode, lives outside the settings file.
    EXPECT_FALSE(registry().readValue(kVelmarKey, u"Brevane"_qs).has_value());
}

TEST_F(VelmarSettingsTest, PairsNameOnlyTheTabledKeys) {
    QString name = u"stale"_qs;
    int value = 77;
    // The failed lookup empties the name but must not touch the value, hence the two recognisable
    // presets.
    EXPECT_FALSE(GetVelmarParametersPair(83, name, value));
    EXPECT_EQ(name, u""_qs);
    EXPECT_EQ(value, 77);

    // The enumerator carries a prefix, but the stored name is the bare one and begins with a
    // digit.
    EXPECT_TRUE(GetVelmarParametersPair(Velmar1x1Conversion, name, value));
    EXPECT_EQ(name, u"1x1Conversion"_qs);
    EXPECT_EQ(value, 0);
}

// Key 1 answers from the marker file in the user's data folder alone.
class BrandModeTest : public StartedStore {
protected:
    // Runs after each test of this fixture, so a marker left behind cannot decide the mode the
    // next test starts with. Removing a file that is not there merely returns false.
    ~BrandModeTest() override { QFile::remove(userMarker()); }
    static QString userMarker() { return platform::userDataFolder() + u"Pellok.ini"_qs; }
};

TEST_F(BrandModeTest, TheMarkerFileAloneGivesTheMode) {
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 1);
    // The file is written empty: its existence alone switches the mode from 1 to 0, whatever it
    // contains.
    vektest::writeFile(userMarker(), {});
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 0);
    QString name;
    // -1 is neither mode, so the 0 expected below can only have been filled in by the lookup.
    int value = -1;
    EXPECT_TRUE(GetVelmarParametersPair(VelmarBrevane, name, value));
    EXPECT_EQ(name, u"Brevane"_qs);
    EXPECT_EQ(value, 0);
    QFile::remove(userMarker());
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 1);
}

TEST_F(BrandModeTest, WritesCreateAndRemoveTheMarkerAndNeverTouchTheSettingsFile) {
    SetVelmarParameters(VelmarBrevane, 0);
    EXPECT_TRUE(QFileInfo::exists(userMarker()));
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 0);
    SetVelmarParameters(VelmarBrevane, 0);  // an existing marker stays
    EXPECT_TRUE(QFileInfo::exists(userMarker()));

    // A value other than 0 stands for mode 1: writing 5 removes the marker, and the next read
    // gives 1, not 5.
    SetVelmarParameters(VelmarBrevane, 5);
    EXPECT_FALSE(QFileInfo::exists(userMarker()));
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 1);
    // The whole group key is absent, so none of the three writes above reached the settings file.
    EXPECT_FALSE(registry().keyExists(kVelmarKey));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(BrandModeTest, AStoredBrevaneValueIsIgnored) {
    // Resetting writes 0 to the settings file and creates no marker. Stored value and mode now
    // differ, and the getter has to follow the missing marker, which gives 1.
    SetDefaultVelmarParameters(VelmarBrevane);
    EXPECT_EQ(registry().readDword(kVelmarKey, u"Brevane"_qs).value, 0u);
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 1);

    // Now the disagreement is turned round: 1 is stored while the marker exists, and the getter
    // must answer 0. The write is asserted because without the stored 1 the last check would prove
    // nothing.
    ASSERT_TRUE(registry().writeValue(kVelmarKey, u"Brevane"_qs, 1u));
    StopPrefsmith();
    vektest::writeFile(userMarker(), {});
    EXPECT_EQ(GetVelmarParameters(VelmarBrevane), 0);
}

// The marker of a user folder and an install folder, both scratch folders.
class BrandMarkerTest : public testing::Test {
protected:
    QString m_user = vektest::scratchFolder();
    QString m_install = vektest::scratchFolder();
    // Declared after the two folders because members are initialised in declaration order and the
    // marker is built from both paths.
    prefsmith::BrandMarker m_marker{m_user, m_install};
};

TEST_F(BrandMarkerTest, AnInstalledMarkerCountsAndIsRemovedWithTheUsersOne) {
    vektest::writeFile(m_install + u"Pellok.ini"_qs, {});
    EXPECT_EQ(m_marker.mode(), 0);
    // The installed marker already gives mode 0, so setting 0 again must not add a second marker
    // in the user's folder.
    m_marker.setMode(0);
    EXPECT_FALSE(QFileInfo::exists(m_user + u"Pellok.ini"_qs));

    vektest::writeFile(m_user + u"Pellok.ini"_qs, {});
    // Both markers exist at this point. Either one left over would keep the mode at 0, so
    // switching to 1 has to remove the two of them.
    m_marker.setMode(1);
    EXPECT_FALSE(QFileInfo::exists(m_user + u"Pellok.ini"_qs));
    EXPECT_FALSE(QFileInfo::exists(m_install + u"Pellok.ini"_qs));
    EXPECT_EQ(m_marker.mode(), 1);
}

TEST_F(BrandMarkerTest, AMarkerThatCannotBeRemovedIsReportedAndKeepsCounting) {
    // A folder under the marker's name defeats removal, for root as well.
    const QString stuck = m_install + u"Pellok.ini"_qs;
    ASSERT_TRUE(QDir().mkpath(stuck));
    // With something inside, the folder cannot be removed by a plain directory removal either.
    vektest::writeFile(stuck + u"/content"_qs, "x");
    // The journal starts afresh, so the text searched for at the end can only come from the failed
    // removal below.
    QFile::remove(platform::journalFilePath());

    m_marker.setMode(1);
    // The stuck folder still counts as a marker, so the mode stays 0 although 1 was asked for.
    EXPECT_EQ(m_marker.mode(), 0);
    // Asserted rather than expected, because front() on the next line needs an element to refer
    // to.
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    const platform::MessageBox& box = vektest::presenter().boxes().front();
    // Only the beginning is compared; what follows the line break is left open.
    EXPECT_TRUE(
        box.text.startsWith(u"The brand marker "_qs + stuck + u" could not be removed:\n"_qs))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, platform::BoxIcon::Warning);
    EXPECT_TRUE(vektest::readFile(platform::journalFilePath()).contains(box.text.toUtf8()));
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    // Qt gives the directory without a closing slash, while programFolder() ends in one, so that a
    // file name can be appended directly.
    EXPECT_EQ(platform::programFolder(), QCoreApplication::applicationDirPath() + u'/');
}

}  // namespace
