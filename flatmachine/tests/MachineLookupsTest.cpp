/*
 * Builds flat-machine objects over a copied machine database and checks what they take from its
 * tables, from the settings and from the current language. The tests change the tables and
 * settings first and construct the object afterwards, because the values compared are those found
 * at construction; the factory name is the exception and is asked for after a later language
 * change. Settings are reached through free functions rather than the fixture, so SetUp puts the
 * size overrides and the language back to known values before each test.
 */
#include "compiler/workparams/WorkParams.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "language/LanguageHelper.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

namespace {

using velmar::CVelmarType;
using velmar::tagFlatMachineInfo;

class MachineLookups : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        // 0 means no override, so a test starts with the sizes the database gives.
        for (const VelmarSettings key :
             {VelmarMachineWidth, VelmarMachineNeedle, VelmarMachineHead}) {
            SetVelmarParameters(key, 0);
        }
        SetMainStringParameters(MainLanguage, u"English"_qs);
    }
};

TEST_F(MachineLookups, WorkParametersFallBackToTheDefaultMachinePerParameter) {
    m_db.execute(
        u"UPDATE WorkParam SET LeftDirFore_4 = NULL WHERE MachineId = 5 AND ParamID = 2"_qs);
    // Parameter ids count from 1 and land one row lower in the table: 33 would fall past the last
    // row, 31, and 0 and -4 before the first.
    m_db.execute(
        u"INSERT INTO WorkParam (MachineId, ParamID, RightDirBack_1) VALUES "
        u"(0, 33, 99), (0, 0, 99), (0, -4, 99)"_qs);

    const CVelmarType machine(u"Morvalt"_qs, u"MV-36 3S Simple"_qs);
    const compile::tagWorkParamData& params = machine.WorkParams();
    // Sixteen values a parameter: stitch(1, 15) reads entry 31, the column set to NULL above.
    const auto stitch = [&params](std::size_t p, std::size_t d) {
        return params.firstTable[p * 16 + d];
    };

    EXPECT_EQ(stitch(0, 0), 60);  // the machine's own row
    EXPECT_EQ(stitch(3, 15), 63);
    EXPECT_EQ(stitch(1, 15), 0);            // NULL keeps the value there
    EXPECT_EQ(stitch(4, 0), 44);            // machine 0's row 5
    EXPECT_EQ(stitch(31, 7), 71);           // ... up to row 32; 33 and below 1 are skipped
    EXPECT_EQ(params.byteTables[0][0], 0);  // Roll NULL in the machine's row
    EXPECT_EQ(params.byteTables[3][0], 70);
    EXPECT_EQ(params.byteTables[0][4], 30);
    EXPECT_EQ(params.value, 0);
    // Entry i holds i % 16 / 2 * 2 + 2, so entry 5 is 6 and entry 127 is 16; entry 128 lies past
    // the filled part and is 0.
    const std::uint8_t yarnStops[] = {2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 16, 16, 2, 2};
    for (std::size_t i = 0; i < std::size(yarnStops); ++i) {
        EXPECT_EQ(params.lastTable[i], yarnStops[i]) << i;
    }
    EXPECT_EQ(params.lastTable[127], 16);
    EXPECT_EQ(params.lastTable[128], 0);
}

TEST_F(MachineLookups, TheSettingsOverrideTheBedAndTheHeadOfTheirMachineOnly) {
    constexpr int kMv60 = 2;
    struct Case {
        int sizesOf, width, needles, head;
        int bedWidth, needlesPerInch, smallHead;
    };
    // An override counts only if sizesOf names the machine being built, and a width or needle
    // count only if it is above 0. Heads 2 and 3 give a small head. With sizesOf 1 or -1 the
    // database's 60, 7 and 0 stand, whatever the other settings say.
    for (const Case& c : {Case{kMv60, 0, 0, 0, 60, 7, 0}, Case{kMv60, 150, 0, 1, 150, 7, 0},
                          Case{kMv60, 0, 18, 2, 60, 18, 1}, Case{kMv60, -5, -1, 3, 60, 7, 1},
                          Case{1, 150, 18, 2, 60, 7, 0}, Case{-1, 150, 18, 2, 60, 7, 0}}) {
        SetVelmarParameters(VelmarMachineSizesOf, c.sizesOf);
        SetVelmarParameters(VelmarMachineWidth, c.width);
        SetVelmarParameters(VelmarMachineNeedle, c.needles);
        SetVelmarParameters(VelmarMachineHead, c.head);
        const CVelmarType machine(u"Morvalt"_qs, u"MV-60 3S"_qs);
        const tagFlatMachineInfo& info = machine.FlatInfo();
        SCOPED_TRACE(c.sizesOf);
        EXPECT_EQ(info[tagFlatMachineInfo::BedWidth], c.bedWidth) << c.width;
        EXPECT_EQ(info[tagFlatMachineInfo::NeedlesPerInch], c.needlesPerInch) << c.needles;
        EXPECT_EQ(info[tagFlatMachineInfo::SmallHead], c.smallHead) << c.head;
        EXPECT_EQ(info[tagFlatMachineInfo::SystemKind], 2);  // three systems
        EXPECT_EQ(info[tagFlatMachineInfo::KnittingSystems], 3);
        EXPECT_EQ(info[tagFlatMachineInfo::PullBoard], 1);
        // The note is the database's own text: it keeps 60 inches and 7 gauge even where the
        // overrides give 150 and 18.
        EXPECT_EQ(info.note, u"60-inch three-system flat machine, 7 gauge, pull board"_qs);
    }
}

TEST_F(MachineLookups, TheNoteAndTheFactoryNameFollowTheLanguage) {
    // The note goes by this setting, the factory name by the language manager's current language,
    // so the two are switched separately.
    SetMainStringParameters(MainLanguage, u"chinese"_qs);
    CVelmarType machine(u"Morvalt"_qs, u"MV-80 4S"_qs);
    EXPECT_EQ(machine.FlatInfo().note, u"80英寸四系统电脑横机, 12针"_qs);
    EXPECT_EQ(machine.FlatInfo()[tagFlatMachineInfo::SystemKind], 3);

    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"chinese"_qs));
    // The object was built before the language changed, so the name has to follow the language at
    // the time of the call.
    EXPECT_EQ(machine.GetFactoryName(), u"莫尔瓦特"_qs);
    CLanguageHelper::StopLanguageManager();
}

TEST_F(MachineLookups, CarrierPositionsAreReadWithoutCase) {
    m_db.execute(u"UPDATE YarnPos SET YarnOrgPos = 'yarn_pos_right' WHERE ID = 1"_qs);
    // The row with ID n fills entry n - 1. A name that matches no position writes nothing, so
    // entry 1 shows its starting value, not the one the database held before.
    m_db.execute(u"UPDATE YarnPos SET YarnOrgPos = 'somewhere' WHERE ID = 2"_qs);
    m_db.execute(u"UPDATE YarnPos SET YarnOrgPos = 'Yarn_Pos_NoUse' WHERE ID = 9"_qs);

    const CVelmarType machine(u"Morvalt"_qs, {});
    const auto& positions = machine.YarnPositions();
    EXPECT_EQ(positions[0], velmar::YarnRight);
    EXPECT_EQ(positions[1], velmar::YarnNotUsed);  // unknown: left as it was
    EXPECT_EQ(positions[2], velmar::YarnLeft);
    EXPECT_EQ(positions[8], velmar::YarnNotUsed);
    EXPECT_EQ(positions[9], velmar::YarnRight);
    EXPECT_EQ(positions[16], velmar::YarnNotUsed);
}

TEST_F(MachineLookups, ADatabaseErrorShowsTheEnginesTextAndTheObjectGoesOn) {
    // Reading the carriers now fails, but the machine's id doesn't depend on this table and is
    // still found.
    m_db.execute(u"DROP TABLE YarnPos"_qs);
    const CVelmarType machine(u"Morvalt"_qs, u"MV-52 3S"_qs);
    EXPECT_EQ(machine.GetMachineId(), 1);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    const QString shown = vektest::presenter().boxes().front().text;
    EXPECT_TRUE(shown.contains(u"YarnPos"_qs)) << shown.toStdString();
    // The message names the table that failed, but not the database file.
    EXPECT_FALSE(shown.contains(u"Velmar.db"_qs)) << shown.toStdString();
}

}  // namespace
