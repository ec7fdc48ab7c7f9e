/*
 * Checks the CraftCx and CraftGloves settings groups through their global accessors and against
 * the registry behind them. The expected keys, names and defaults are written out here as tables,
 * apart from the mark colours, which are generated, and a shared helper compares them with the
 * groups. The remaining tests cover Yarn8, whose default depends on two other settings, and the
 * pair and reset functions. Calling startProcess separates what is stored from what the running
 * process merely remembers.
 */
#include "settings/groups/CraftBillSettings.h"

#include "settings/groups/VelmarSettings.h"
#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

// The narrowing mark colours: sets of seven keys named with the digits 1 to 7,
// whose defaults run upwards from the first.
struct MarkSet {
    int firstKey;
    // The name without its digit; addCraftCxRows appends 1 to 7.
    const char16_t* stem;
    int firstDefault;
};

// The gaps in the numbering, 39 to 66 and 69 to 96, are filled from kMarkSets. Together the two
// tables cover keys 0 to 139, so a key added to the group needs a row here or a set there.
constexpr IntRow kCraftCxGeneralRows[] = {
    {0, u"NeedleMode", 1},
    {1, u"RevolutionMode", 1},
    {2, u"RibbingMode", 0},
    {3, u"DensityMode", 1},
    {4, u"CheckPointX", -1},
    {5, u"CheckPointY", -1},
    {6, u"AvailNeedles", 3},
    {7, u"ConvensionMode", 2},
    {8, u"ConvensionNeedle", 5},
    {9, u"CNeckMode", 0},
    {10, u"Cottons", 10},
    {11, u"HideColor", 16},
    {12, u"CenterColor", 120},
    {13, u"KnitMode", 0},
    {14, u"RubbishMode", 0},
    {15, u"DoubleRibbing", 0},
    {16, u"NeckNeedleMode3", 1},
    {17, u"BodyNeedleMode3", 1},
    {18, u"NeckNeedleMode2", 1},
    {19, u"BodyNeedleMode2", 1},
    {20, u"AddNeedleMode", 0},
    {21, u"RubbishStart", 0},
    {22, u"RibbingEconomy", 0},
    {23, u"NeckKnitCenter", 0},
    {24, u"ClipInsertLine", 1},
    {25, u"SplitYarn", 0},
    {26, u"RaceHeight", 0},
    {27, u"VNeckMark", 0},
    {28, u"DummyTuck", 0},
    {29, u"DummyTuckColor", 0},
    {30, u"ExpandHeight", 0},
    {31, u"AutoHide", 0},
    {32, u"VNeckNarrowing", 0},
    {33, u"ClipHeight", 0},
    {34, u"ClipHeight2", 0},
    {35, u"NarrowingMode", 0},
    {36, u"DummyTuckMode", 0},
    {37, u"SideMark", 0},
    {38, u"NarrowingColorEnabled", 1},
    {67, u"ForeLeftMark", 71},
    {68, u"ForeRightMark", 61},
    {97, u"BackLeftMark", 91},
    {98, u"BackRightMark", 81},
    // Sections and yarns; "Yarn8" defaults to 7 while the pull board and "PullYarn8" are on.
    {99, u"SectionBirdEyes", 1},
    {100, u"SectionFullNeedle", 2},
    {101, u"SectionSplitYarn", 3},
    {102, u"SectionMainYarn", 4},
    {103, u"SectionMainRacing", 5},
    {104, u"SectionRibbingKnit", 6},
    {105, u"SectionTransitionYarn", 7},
    {106, u"SectionBody", 8},
    {107, u"SectionClip", 9},
    {108, u"SectionAutoInsert", 11},
    {109, u"SectionNeck", 12},
    {110, u"SectionFall", 13},
    {111, u"SectionCNeck", 14},
    {112, u"SectionFall2", 15},
    {113, u"SectionCotton", 16},
    {114, u"SectionJacquardTuck", 20},
    {115, u"SectionYarnInOut", 21},
    {116, u"SectionTie", 22},
    {117, u"SectionTurnNeedle", 23},
    {118, u"SectionPartialColor", 26},
    {119, u"SectionS2J", 27},
    {120, u"SectionBuildBase", 1},
    {121, u"SectionBuildFuncLine", 1},
    {122, u"SectionBuildRubbish", 1},
    {123, u"SectionCustomOther", 0},
    {124, u"Yarn1", 1},
    {125, u"Yarn3", 3},
    {126, u"Yarn5", 5},
    {127, u"Yarn7", 7},
    {128, u"Yarn8", 7},
    {129, u"Yarn2", 2},
    {130, u"YarnRibbing2", 0},
    {131, u"LycarYarn", 0},
    {132, u"PullYarn8", 1},
    {133, u"Yarn2Position", 1},
    {134, u"OneYarn", 0},
    {135, u"YarnCross", 1},
    {136, u"OneV", 0},
    {137, u"Yarn1Out", 1},
    {138, u"Yarn5Out", 0},
    {139, u"OtherYarns", 0}};

// Each set takes seven keys in a row, so the first keys step by 7, with a jump from 60 to 69
// because 67 and 68 are single marks in the table above.
constexpr MarkSet kMarkSets[] = {{39, u"ForeLeftBody", 71}, {46, u"ForeRightBody", 61},
                                 {53, u"ForeLeftNeck", 61}, {60, u"ForeRightNeck", 71},
                                 {69, u"BackLeftBody", 91}, {76, u"BackRightBody", 81},
                                 {83, u"BackLeftNeck", 81}, {90, u"BackRightNeck", 91}};

void addCraftCxRows(MadeRows& rows) {
    rows.add(kCraftCxGeneralRows);
    for (const MarkSet& set : kMarkSets) {
        // Key, digit and default rise together: for the set starting at 46 with default 61, n = 2
        // gives key 48, ForeRightBody3 and 63.
        for (int n = 0; n < 7; ++n) {
            rows.add(set.firstKey + n, QString::fromUtf16(set.stem) + QString::number(n + 1),
                     set.firstDefault + n);
        }
    }
}

constexpr IntRow kCraftGlovesRows[] = {
    {0, u"StitchStart", 1},    {1, u"StitchKnit", 2},     {2, u"StitchTuck", 3},
    {3, u"StitchRibbing", 4},  {4, u"StitchClip", 5},     {5, u"StitchHook", 6},
    {6, u"StitchFall", 7},     {7, u"StitchPress", 8},    {8, u"StitchTransfer", 23},
    {9, u"SpeedStart", 1},     {10, u"SpeedFinger", 2},   {11, u"SpeedPalm", 3},
    {12, u"SpeedRibbing", 4},  {13, u"SpeedClip", 5},     {14, u"SpeedTransfer", 23},
    {15, u"SinkStart", 1},     {16, u"SinkFrontKnit", 2}, {17, u"SinkBackKnit", 3},
    {18, u"SinkFrontBack", 4}, {19, u"SinkBackFront", 5}, {20, u"SinkAllKnit", 6},
    {21, u"SinkRibbing", 7},   {22, u"SinkFall", 8},      {23, u"SinkPress", 9},
    {24, u"SinkClip", 10},     {25, u"SinkTransfer", 11}};

// Serves both groups, as CraftCx names end at key 139 and CraftGloves names at 25.
constexpr int kUnnamedCraftKeys[] = {140};

constexpr int kYarn8 = 128;
constexpr int kPullYarn8 = 132;

using CraftBillSettingsTest = StartedStore;

TEST_F(CraftBillSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    MadeRows craftCx;
    addCraftCxRows(craftCx);
    expectKeyTable({u"CraftCx", prefsmith::craftCxGroup, craftCx.rows(), GetCraftCxParameters,
                    SetCraftCxParameters, kUnnamedCraftKeys});
    expectKeyTable({u"CraftGloves", prefsmith::craftGlovesGroup, kCraftGlovesRows,
                    GetCraftGlovesParameters, SetCraftGlovesParameters, kUnnamedCraftKeys});
}

TEST_F(CraftBillSettingsTest, Yarn8IsCarrierSevenOnlyWhilePullBoardAndPullYarn8AreOn) {
    const struct {
        int pullBoard;
        int pullYarn8;
        // The last case shows that being on means nonzero, not 1: a pull board of 3 and a
        // PullYarn8 of -1 still give 7.
        int yarn8;
    } cases[] = {{1, 1, 7}, {0, 1, 8}, {1, 0, 8}, {0, 0, 8}, {3, -1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pullBoard) + " " + std::to_string(c.pullYarn8));
        SetVelmarParameters(VelmarPullBoard, c.pullBoard);
        SetCraftCxParameters(kPullYarn8, c.pullYarn8);
        // The default is worked out once and then remembered by the process, so each case needs a
        // fresh start before its read.
        startProcess();
        EXPECT_EQ(GetCraftCxParameters(kYarn8), c.yarn8);
        // Working out this default also draws on the Velmar group, and the workspace's base must
        // still be Settings afterwards.
        EXPECT_EQ(workspace().GetRegistryBase(), u"Settings"_qs);
        // Reading a default must not store it. A 7 written by the first case would count as a
        // stored value and hide the 8 expected in the second.
        EXPECT_FALSE(registry().readValue(groupKey(u"CraftCx"_qs), u"Yarn8"_qs).has_value());
    }
}

TEST_F(CraftBillSettingsTest, Yarn8KeepsItsFirstDefaultAndAStoredValueBeatsIt) {
    // This first read fixes 7 for the process, as pull board and PullYarn8 both start at 1.
    // Switching them off below comes too late to change it.
    EXPECT_EQ(GetCraftCxParameters(kYarn8), 7);
    SetVelmarParameters(VelmarPullBoard, 0);
    SetCraftCxParameters(kPullYarn8, 0);
    EXPECT_EQ(GetCraftCxParameters(kYarn8), 7);

    SetCraftCxParameters(kYarn8, 3);
    // The restart drops remembered values, so the 3 read next can only come from the store,
    // although both switches are off and the default would now be 8.
    startProcess();
    EXPECT_EQ(GetCraftCxParameters(kYarn8), 3);

    // A reset works the default out again from the present switches, so it writes 8 and not the 7
    // remembered earlier. Unlike a plain read, it does put the value in the registry.
    SetDefaultCraftCxParameters(kYarn8);
    EXPECT_EQ(GetCraftCxParameters(kYarn8), 8);
    EXPECT_EQ(registry().readDword(groupKey(u"CraftCx"_qs), u"Yarn8"_qs).value, 8u);
}

TEST_F(CraftBillSettingsTest, PairsAndResetsWorkByName) {
    // Recognisable starting values show what a failed call touches: the name is replaced, while
    // the value keeps its 55.
    QString name = u"stale"_qs;
    int value = 55;
    EXPECT_FALSE(GetCraftCxParametersPair(140, name, value));
    EXPECT_EQ(name, u""_qs);
    EXPECT_EQ(value, 55);
    // Key 26 is the first one past the CraftGloves table.
    EXPECT_FALSE(GetCraftGlovesParametersPair(26, name, value));

    EXPECT_TRUE(GetCraftGlovesParametersPair(8, name, value));
    EXPECT_EQ(name, u"StitchTransfer"_qs);
    EXPECT_EQ(value, 23);
    EXPECT_TRUE(GetCraftCxParametersPair(131, name, value));
    EXPECT_EQ(name, u"LycarYarn"_qs);
    EXPECT_EQ(value, 0);

    // Both keys are first moved off their defaults, so the resets have something to undo: 12 goes
    // back to -1 and 40 to 23.
    SetCraftCxParameters(4, 12);
    SetCraftGlovesParameters(8, 40);
    SetDefaultCraftCxParameters(4);
    SetDefaultCraftGlovesParameters(8);
    EXPECT_EQ(GetCraftCxParameters(4), -1);
    EXPECT_EQ(GetCraftGlovesParameters(8), 23);
    // The registry holds unsigned 32-bit numbers, so -1 is stored as 0xFFFFFFFF and turns back
    // into -1 when read as an int.
    EXPECT_EQ(registry().readDword(groupKey(u"CraftCx"_qs), u"CheckPointX"_qs).value, 0xFFFFFFFFu);
    EXPECT_EQ(registry().readDword(groupKey(u"CraftGloves"_qs), u"StitchTransfer"_qs).value, 23u);
}

}  // namespace
