/*
 * Checks the settings groups of the machine kinds and of the pattern editor: the default each
 * listed key reads and the value name it is stored under. The row tables hold key, name and
 * default, with string keys in a table of their own. The single test joins each table to its
 * group, getter and setter, and hands the result to expectKeyTable on the store that StartedStore
 * provides.
 */
#include "settings/groups/MachineKindSettings.h"

#include "settings/tests/StartedStore.h"

namespace {

// The keys as installed systems have them stored.
constexpr IntRow kUnderwareRows[] = {{0, u"ShapeHeight", 1000}};
// Keys 3 and 4 hold strings and are listed in kSilkStockTexts, which is why the numbers jump from
// 2 to 5.
constexpr IntRow kSilkStockRows[] = {{0, u"ShapeWidth", 400},
                                     {1, u"ShapeHeight", 400},
                                     {2, u"ShapeSelect", 1},
                                     {5, u"DisCompress", 0}};
// Keys 0 to 26 run without a gap. Defaults differ between groups even where the names match:
// TuckDistance and TuckInterval are 4 and 3 here but 1 and 2 in kCircularRows, so a row cannot be
// carried over to another table unchanged.
constexpr IntRow kGlovesRows[] = {{0, u"ShapeWidth", 200},
                                  {1, u"ShapeHeight", 200},
                                  {2, u"ShapeSelect", 2},
                                  {3, u"PatternType1", 0},
                                  {4, u"PatternType2", 0},
                                  {5, u"PatternType3", 0},
                                  {6, u"PatternNeedle", 7},
                                  {7, u"SimulateKnitIcon", 0},
                                  {8, u"SimulateKnitYarnColor", 0},
                                  {9, u"SimulateKnitCircleFore", 0xFFFF},
                                  {10, u"SimulateKnitCircleOld", 0x808080},
                                  {11, u"SimulateKnitKick", 0xFF0000},
                                  {12, u"SimulateKnitHorz", 5},
                                  {13, u"SimulateKnitVert", 1},
                                  {14, u"SimulateKnitSelected", 255},
                                  {15, u"SimulateKnitStop1", 0xFFFFFF},
                                  {16, u"SimulateKnitStop2", 0xD0E040},
                                  {17, u"SimulateKnitLeft", 0},
                                  {18, u"SimulateKnitTop", 0},
                                  {19, u"SimulateKnitWidth", 0},
                                  {20, u"SimulateKnitHeight", 0},
                                  {21, u"SimulateKnitDisplayOld", 1},
                                  {22, u"SimulateKnitBackground", 0},
                                  {23, u"TuckDistance", 4},
                                  {24, u"TuckInterval", 3},
                                  {25, u"CheckKnitTuck", 1},
                                  {26, u"AutoIgnoreTuck", 0}};
constexpr IntRow kCircularRows[] = {{0, u"ShapeWidth", 1024}, {1, u"ShapeHeight", 1024},
                                    {2, u"ShapeSelect", 2},   {3, u"TuckDistance", 1},
                                    {4, u"TuckInterval", 2},  {5, u"AutoPackagePage", 1}};
constexpr IntRow kPatternEditorRows[] = {{0, u"Width", 4}, {1, u"Height", 4}, {2, u"Place", 0}};

// Lies above the highest key of these tables, 26, so none of the groups has a name for it. It has
// to stay unlisted when keys are added.
constexpr int kUnlistedMachineKindKeys[] = {60};

constexpr TextRow kSilkStockTexts[] = {{3, u"FileCfg", u""}, {4, u"FileCfgPath", u""}};

using MachineKindSettingsTest = StartedStore;

TEST_F(MachineKindSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    // SilkStock is the one group here with string rows. Its 0, the value expected of an unnamed
    // key, is written out so that the three string arguments after it land in their own fields.
    const GroupUnderTest groups[] = {
        {u"Underware", prefsmith::underwareGroup, kUnderwareRows, GetUnderwareParameters,
         SetUnderwareParameters, kUnlistedMachineKindKeys},
        {u"SilkStock", prefsmith::silkStockGroup, kSilkStockRows, GetSilkStockParameters,
         SetSilkStockParameters, kUnlistedMachineKindKeys, 0, kSilkStockTexts,
         GetSilkStockStringParameters, SetSilkStockStringParameters},
        {u"Gloves", prefsmith::glovesGroup, kGlovesRows, GetGlovesParameters, SetGlovesParameters,
         kUnlistedMachineKindKeys},
        {u"Circular", prefsmith::circularGroup, kCircularRows, GetCircularParameters,
         SetCircularParameters, kUnlistedMachineKindKeys},
        {u"PatternEditor", prefsmith::patternEditorGroup, kPatternEditorRows,
         GetPatternEditorParameters, SetPatternEditorParameters, kUnlistedMachineKindKeys}};
    for (const GroupUnderTest& group : groups) {
        expectKeyTable(group);
    }
}

}  // namespace
