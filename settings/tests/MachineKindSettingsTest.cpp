/*
 * Holds the key tables of five settings groups against the program: key numbers, stored names and
 * defaults. One loop takes each group through its own getter and setter, first reading every
 * default on an empty store, then trying a key outside the table, then writing every integer key
 * and looking it up in the registry. The two string keys of the Silk stock group follow
 * separately. A changed name or number here would mean that values already stored on installed
 * systems are no longer found.
 */
#include "settings/groups/MachineKindSettings.h"

#include "settings/tests/StartedStore.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace {

// The keys as installed systems have them stored.
constexpr IntRow kUnderwareRows[] = {{0, u"ShapeHeight", 1000}};
// Keys 3 and 4 are absent because they hold strings; the end of the test checks them.
constexpr IntRow kSilkStockRows[] = {{0, u"ShapeWidth", 400},
                                     {1, u"ShapeHeight", 400},
                                     {2, u"ShapeSelect", 1},
                                     {5, u"DisCompress", 0}};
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

// Borrows the group and its rows, which must outlive the case. The two function pointers let one
// loop drive groups that each have their own accessors.
struct GroupCase {
    const prefsmith::SettingsGroup& group;
    QString registryName;
    std::span<const IntRow> rows;
    int (*get)(int key);
    void (*set)(int key, int value);
};

using MachineKindSettingsTest = StartedStore;

TEST_F(MachineKindSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    const GroupCase cases[] = {
        {prefsmith::underwareGroup, u"Underware"_qs, kUnderwareRows, GetUnderwareParameters,
         SetUnderwareParameters},
        {prefsmith::silkStockGroup, u"SilkStock"_qs, kSilkStockRows, GetSilkStockParameters,
         SetSilkStockParameters},
        {prefsmith::glovesGroup, u"Gloves"_qs, kGlovesRows, GetGlovesParameters,
         SetGlovesParameters},
        {prefsmith::circularGroup, u"Circular"_qs, kCircularRows, GetCircularParameters,
         SetCircularParameters},
        {prefsmith::patternEditorGroup, u"PatternEditor"_qs, kPatternEditorRows,
         GetPatternEditorParameters, SetPatternEditorParameters}};
    for (const GroupCase& groupCase : cases) {
        const QString key = groupKey(groupCase.registryName);
        // All defaults of a group are read before any of its keys is written, since the check that
        // the registry key is missing would fail after the first write.
        for (const IntRow& row : groupCase.rows) {
            SCOPED_TRACE(groupCase.registryName.toStdString() + " " + std::to_string(row.key));
            EXPECT_EQ(prefsmith::keyName(groupCase.group, row.key), row.name.toString());
            EXPECT_EQ(groupCase.get(row.key), row.defaultValue);
            EXPECT_FALSE(registry().keyExists(key));
        }
        // Lies past every listed key: Gloves has 27 rows with keys up to 26, giving 57, and the
        // four Silk stock rows give 34, well above their highest key, 5.
        const int unlisted = static_cast<int>(groupCase.rows.size()) + 30;
        EXPECT_EQ(prefsmith::keyName(groupCase.group, unlisted), u""_qs);
        EXPECT_EQ(groupCase.get(unlisted), 0);
        for (const IntRow& row : groupCase.rows) {
            SCOPED_TRACE(groupCase.registryName.toStdString() + " " + std::to_string(row.key));
            // The shift keeps the value apart from the default, so a setter that did nothing would
            // fail: ShapeHeight of Underware goes from 1000 to 2000. The comparison reads the
            // registry directly, so the cache cannot stand in for a value that was never stored.
            groupCase.set(row.key, row.defaultValue + 1000);
            EXPECT_EQ(registry().readDword(key, row.name.toString()).value,
                      static_cast<std::uint32_t>(row.defaultValue + 1000));
        }
    }

    const QString silkStock = groupKey(u"SilkStock"_qs);
    // String keys have accessors of their own and cannot go through GroupCase, whose function
    // pointers take and return int.
    for (const auto& [stringKey, name] :
         {std::pair{3, u"FileCfg"_qs}, std::pair{4, u"FileCfgPath"_qs}}) {
        EXPECT_EQ(prefsmith::keyName(prefsmith::silkStockGroup, stringKey), name);
        // The seed text differs from the expected one, so a getter that left its output alone
        // would be noticed.
        QString text = u"stale"_qs;
        GetSilkStockStringParameters(stringKey, text);
        EXPECT_EQ(text, u""_qs);
        SetSilkStockStringParameters(stringKey, u"stock.cfg"_qs);
        EXPECT_EQ(registry().readString(silkStock, name).value, u"stock.cfg"_qs);
    }
}

}  // namespace
