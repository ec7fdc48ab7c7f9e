/*
 * Checks how the compile record of one machine is filled from the stored settings. A test writes
 * settings first and then has a CVelmarType fill a tagMachineCompileParameter, in which options
 * are indexed by number and section colours and yarn stops are fields of their own. Gathering the
 * options and setting the yarn stops are separate calls on the machine, and clamping is a further
 * step on the finished record.
 */
#include "compiler/workparams/WorkParams.h"
#include "flatmachine/FlatRecords.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace compile;
using velmar::CVelmarType;

class CompileParameters : public velmartest::MachineDatabaseCopy {
protected:
    // Builds a new machine and a new record on each call, so nothing held by an earlier one can
    // hide a setting written in between.
    tagMachineCompileParameter Gathered() {
        tagMachineCompileParameter record;
        CVelmarType(u"Morvalt"_qs, QString()).GetMachineCompileParameter(record);
        return record;
    }
};

TEST_F(CompileParameters, TheSettingsDefaultsReplaceTheResetValues) {
    const tagMachineCompileParameter record = Gathered();
    // Spelling out std::pair in the first entry fixes the element type, and the bare braces after
    // it follow.
    for (const auto& [option, value] : {std::pair{OptionSaveExpand, 1},
                                        {OptionJacquardTuckDistance, 4},
                                        {OptionJacquardTuckInterval, 5},
                                        {OptionJacquardBackMode, 1},
                                        {OptionIntarsiaIn, 1},
                                        {OptionCntAlign, 3},
                                        {OptionAutoStar, 0},
                                        {OptionOnlineService, 0},
                                        {OptionYarnStayRows, 3},
                                        {OptionField19, 0},
                                        {OptionField49, 0}}) {
        EXPECT_EQ(record[option], value) << option;
    }
    EXPECT_EQ(record.sectionColours, (std::array<std::uint8_t, 6>{20, 21, 22, 23, 26, 27}));
    EXPECT_EQ(record.secondYarnStop, 5) << "the yarn stops are not the settings' business";
}

TEST_F(CompileParameters, StoredValuesAreTakenOrMended) {
    // A stored 0 is mended to 1 during gathering, while 1 and 7 are taken as they are.
    for (const auto& [stored, taken] : {std::pair{0, 1}, {1, 1}, {7, 7}}) {
        SetVelmarParameters(VelmarJacquardTuckNumber, stored);
        EXPECT_EQ(Gathered()[OptionJacquardTuckNumber], taken) << stored;
    }
    SetVelmarParameters(VelmarAutoYarnFollow, -3);
    SetCraftCxParameters(114, 300);
    tagMachineCompileParameter record = Gathered();
    EXPECT_EQ(record[OptionAutoYarnFollow], -3);
    // The section colours are bytes, so the stored 300 keeps its low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(record.sectionColours[0], 44);
    // Gathering lets the -3 through. It becomes 0 in this separate step, so a caller that needs
    // values in range has to clamp after gathering.
    velmar::ClampCompileParameter(record);
    EXPECT_EQ(record[OptionAutoYarnFollow], 0);
}

TEST_F(CompileParameters, TheYarnStopsComeFromTheSimulationAndTheWorkParameters) {
    SetSimulateKnitParameters(SimulateKnitYarnStop, 2);
    SetSimulateKnitParameters(SimulateKnitYarnStopFix, 9);
    CVelmarType machine(u"Morvalt"_qs, QString());
    tagMachineCompileParameter record;
    machine.MCPSetYarnStop(record);
    EXPECT_EQ(std::pair(record.firstYarnStop, record.secondYarnStop), std::pair(2, 9));
    // This form of std::equal reads as many entries from lastTable as yarnStopTable has, so
    // lastTable must not be the shorter one.
    EXPECT_TRUE(std::equal(record.yarnStopTable.begin(), record.yarnStopTable.end(),
                           machine.WorkParams().lastTable.begin()));
}

}  // namespace
