/*
 * Checks that a replay's machine is put together from the stored settings, the simulation options
 * and the machine's own tables. The settings are written before the machine object is made, which
 * loads them.
 */
#include "compiler/workparams/WorkParams.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/simulation/ReplayMachine.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"

#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

namespace {

using ReplayMachine = velmartest::MachineDatabaseCopy;

// A three-system machine kind, its needle limit, the options' stop mode and
// the machine's yarn stop table make the replay's machine.
TEST_F(ReplayMachine, TakesTheSettingsTheOptionsAndTheYarnStopTable) {
    // The setting is one less than the number of systems: the value 2 is expected to give 3 below.
    constexpr int kThreeSystems = 2;
    SetVelmarParameters(VelmarSystem, kThreeSystems);
    SetVelmarParameters(VelmarMachineNeedle, 72);
    velmartest::UseShapedCanvases(40, 30);
    velmar::CVelmarType machine(u"Morvalt"_qs, u"MV-52 3S"_qs);
    ASSERT_TRUE(machine.Shaping());
    // Neighbouring entries hold different numbers, so a table read one entry too far would give 13
    // where index 127 should give 12.
    machine.WorkParams().lastTable[0] = 11;
    machine.WorkParams().lastTable[127] = 12;
    machine.WorkParams().lastTable[128] = 13;
    velmar::tagSimulateOptions options;
    options.YarnStopMode = 1;
    options.YarnStopFix = 6;

    const velmar::KnitReplayMachine replay = velmar::ReplayMachineOf(machine, options);
    EXPECT_EQ(replay.systems, 3);
    EXPECT_EQ(replay.machineNeedle, 72);
    EXPECT_EQ(replay.yarnStopMode, 1);
    EXPECT_EQ(replay.yarnStopFix, 6);
    EXPECT_EQ(replay.yarnStopTable[0], 11);
    EXPECT_EQ(replay.yarnStopTable[127], 12);

    const QImage* pat = velmar::PatCanvasOf(machine);
    ASSERT_NE(pat, nullptr);
    EXPECT_EQ(pat->format(), QImage::Format_Indexed8);
    EXPECT_EQ(velmar::CarrierColor(machine, 3), machine.GetColor(3));
}

}  // namespace
