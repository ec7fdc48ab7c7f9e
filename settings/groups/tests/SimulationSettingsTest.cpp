/*
 * Tests three groups of integer settings against tables that give each key's number, stored name
 * and default. The tables go to the shared expectKeyTable check together with the group's getter,
 * setter and a key that has no name. A second test follows the SimulateKnit group further: it
 * writes values, starts again, looks them up as name and value pairs, and resets one key to its
 * default.
 */
#include "settings/groups/SimulationSettings.h"

#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

// A row is key number, stored name, default. YarnStopFix, for example, is key 25 and must read 5
// while nothing is stored; the reset test below relies on the same 5.
constexpr IntRow kSimulateKnitRows[] = {{0, u"Icon", 0},
                                        {1, u"YarnColor", 0},
                                        {2, u"FrontRocking", 1},
                                        {3, u"CircleFore", 0xFFFF},
                                        {4, u"CircleOld", 0x808080},
                                        {5, u"Transfer", 0x8CFF},
                                        {6, u"Kick", 0xFF0000},
                                        {7, u"Horz", 5},
                                        {8, u"Vert", 1},
                                        {9, u"Selected", 255},
                                        {10, u"Error", 0xFFFF00},
                                        {11, u"Stop1", 0xFFFFFF},
                                        {12, u"Stop2", 0xD0E040},
                                        {13, u"Stop3", 0x32CD9A},
                                        {14, u"Rocking", 0x808000},
                                        {15, u"Overlap", 0xEE82EE},
                                        {16, u"Pressure", 0x9AFA00},
                                        {17, u"Add", 0x2D52A0},
                                        {18, u"Left", 0},
                                        {19, u"Top", 0},
                                        {20, u"Width", 0},
                                        {21, u"Height", 0},
                                        {22, u"DisplayOld", 1},
                                        {23, u"Background", 0},
                                        {24, u"YarnStop", 0},
                                        {25, u"YarnStopFix", 5},
                                        {26, u"DisplayYarnStop", 0}};
// The names are matched against what is stored, so spellings such as ReplacYarn18 and Rubbishs
// have to stay as they are; a changed one would look for a different value.
constexpr IntRow kShimaConvertRows[] = {
    {0, u"EnableYarn18", 0},   {1, u"FilterEmptyRow", 0}, {2, u"CheckYarnPosition", 1},
    {3, u"ReplacYarn18", 0},   {4, u"BoardType", 0},      {5, u"PrintYarnInfo", 0},
    {6, u"Color", 1},          {7, u"Pull", 1},           {8, u"FrontFall", 1},
    {9, u"BackRevolution", 1}, {10, u"Rubbishs", 40},     {11, u"Ribbings", 10},
    {12, u"Ribbing", 0},       {13, u"Package", -1}};
constexpr IntRow kStollConvertRows[] = {
    {0, u"YarnMask", 0}, {1, u"AutoYarn", 1}, {2, u"YarnPos", 1}};
// 27 is the first number past the SimulateKnit keys, which end at 26. The other two tables end at
// 13 and 2, so this one list serves all three groups.
constexpr int kUnnamedSimulationKeys[] = {27};

using SimulationSettingsTest = StartedStore;

TEST_F(SimulationSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    expectKeyTable({u"SimulateKnit", prefsmith::simulateKnitGroup, kSimulateKnitRows,
                    GetSimulateKnitParameters, SetSimulateKnitParameters, kUnnamedSimulationKeys});
    expectKeyTable({u"ShimaConvert", prefsmith::shimaConvertGroup, kShimaConvertRows,
                    GetShimaConvertParameters, SetShimaConvertParameters, kUnnamedSimulationKeys});
    expectKeyTable({u"StollConvert", prefsmith::stollConvertGroup, kStollConvertRows,
                    GetStollConvertParameters, SetStollConvertParameters, kUnnamedSimulationKeys});
}

TEST_F(SimulationSettingsTest, SimulationSettingsSaveAsPairsAndResetByName) {
    SetSimulateKnitParameters(SimulateKnitTransfer, 0x123456);
    SetSimulateKnitParameters(SimulateKnitYarnStopFix, 9);
    // Starting again between the writes and the reads means that the values checked below must
    // have outlasted a start.
    startProcess();

    QString name;
    int value = 0;
    EXPECT_TRUE(GetSimulateKnitParametersPair(SimulateKnitTransfer, name, value));
    EXPECT_EQ(name, u"Transfer"_qs);
    EXPECT_EQ(value, 0x123456);
    // This key was not written, so the pair carries its default and still counts as found.
    EXPECT_TRUE(GetSimulateKnitParametersPair(SimulateKnitDisplayYarnStop, name, value));
    EXPECT_EQ(name, u"DisplayYarnStop"_qs);
    EXPECT_EQ(value, 0);

    name = u"stale"_qs;
    value = -7;
    // A key without a name makes the lookup fail and empties the name but leaves the value alone,
    // which the presets above make visible: stale becomes empty, -7 stays.
    EXPECT_FALSE(GetSimulateKnitParametersPair(27, name, value));
    EXPECT_EQ(name, u""_qs);
    EXPECT_EQ(value, -7);

    SetDefaultSimulateKnitParameters(SimulateKnitYarnStopFix);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStopFix), 5);
    // The reset stores the default instead of deleting the value: the 9 written earlier is
    // replaced by 5 under the same name.
    EXPECT_EQ(registry().readDword(groupKey(u"SimulateKnit"_qs), u"YarnStopFix"_qs).value, 5u);
}

}  // namespace
