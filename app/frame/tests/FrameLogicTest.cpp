/*
 * Checks the frame's logic that needs no main window: the choice of tool bar, the numbering of
 * machine commands, the reminder bits, the auto-save interval, the settings migration and the
 * frame timers. The first four work on plain values and objects made in the test. The migration
 * and timer tests run on the StartedStore fixture, because the code under test reads and writes
 * the settings there.
 */
#include "app/frame/FrameTimers.h"
#include "app/frame/MachineCommandMap.h"
#include "app/frame/ReminderMask.h"
#include "app/frame/SettingsMigration.h"
#include "app/frame/ToolBarChoice.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace tarvex {
namespace {

using namespace std::chrono_literals;

// The last case passes 7 for the large icons and still gets the 24 pixel bar, so a value other
// than 1 counts as on.
TEST(ToolBarChoice, DrawKey52AndMainKey69PickOneOfFourBars) {
    struct Case {
        int objectCommands, largeIcons, resource, buttonSize;
        std::size_t entries;
    };
    for (const Case& c : {Case{0, 0, 183, 16, 30}, Case{0, 1, 185, 24, 30}, Case{1, 0, 177, 16, 49},
                          Case{1, 7, 128, 24, 49}}) {
        const ToolBarLayout layout = chooseMainToolBar(c.objectCommands, c.largeIcons);
        EXPECT_EQ(layout.resource, c.resource);
        EXPECT_EQ(layout.buttonSize, c.buttonSize);
        EXPECT_EQ(layout.buttons.size(), c.entries);
        const bool hasAlignment =
            std::find(layout.buttons.begin(), layout.buttons.end(), 32850) != layout.buttons.end();
        const bool hasSymmetry =
            std::find(layout.buttons.begin(), layout.buttons.end(), 34125) != layout.buttons.end();
        EXPECT_EQ(hasAlignment, c.objectCommands != 0) << c.resource;
        EXPECT_EQ(hasSymmetry, c.objectCommands == 0) << c.resource;
    }
}

TEST(MachineCommandMap, HandsOutSlotsAfterTheLastOneAndKeepsThem) {
    MachineCommandMap map;
    EXPECT_EQ(map.MapMachineCommand(500), 45057u);  // the counter moves first: slot 1
    EXPECT_EQ(map.MapMachineCommand(501), 45058u);
    EXPECT_EQ(map.MapMachineCommand(500), 45057u);
    EXPECT_EQ(map.pluginCommand(45058), 501u);
    EXPECT_EQ(map.pluginCommand(45056), 0u);
    EXPECT_EQ(map.MapMachineCommand(0), std::nullopt);  // a separator
}

// The counter moves before it hands out a number, so slot 0 is skipped here and 153 ids fill 45057
// to 45209. A full map still answers for ids it knows: 1153 was the last one in, at 45056 + 153 =
// 45209.
TEST(MachineCommandMap, AFullMapGivesNoCommandAndKeepsTheOthers) {
    MachineCommandMap map;
    for (std::uint32_t id = 1; id <= 153; ++id) {
        ASSERT_EQ(map.MapMachineCommand(1000 + id), 45056 + id);
    }
    EXPECT_EQ(map.MapMachineCommand(9999), std::nullopt);
    EXPECT_EQ(map.MapMachineCommand(1153), 45209u);
    map.clear();
    EXPECT_EQ(map.MapMachineCommand(9999), 45057u);
}

// State 1 sets the given bits, state 2 clears them and state 3 changes nothing. The mask starts at
// 24, which is 16 + 8; setting 1 gives 25, clearing 1 gives 24 again, and clearing 8 leaves 16.
TEST(ReminderMask, Message3059SetsAndClearsBits) {
    ReminderMask mask;
    EXPECT_EQ(mask.value(), 24u);
    EXPECT_EQ(mask.OnSetFrameState(1, 1), 0);
    EXPECT_EQ(mask.value(), 25u);
    EXPECT_EQ(mask.OnSetFrameState(2, 1), 0);
    EXPECT_EQ(mask.value(), 24u);
    EXPECT_EQ(mask.OnSetFrameState(3, 4), 0);
    EXPECT_EQ(mask.value(), 24u);
    mask.OnSetFrameState(2, 8);
    EXPECT_EQ(mask.value(), 16u);
}

// Zero and negative minutes mean no timer; 5 minutes are 5 * 60000 = 300000 ms.
TEST(AutoSaveInterval, MinutesOrNone) {
    EXPECT_EQ(autoSaveInterval(0), std::nullopt);
    EXPECT_EQ(autoSaveInterval(-3), std::nullopt);
    EXPECT_EQ(autoSaveInterval(5), 300000ms);
}

using SettingsMigrationTest = StartedStore;

// Every CompressSeparate key that the migration resets, set apart from its default.
void changeCompressSeparate() {
    for (int key = 13; key <= 32; ++key) {
        SetCompressSeparateParameters(key, 7);
    }
}

// The default of these keys is -1, so the 7 written by changeCompressSeparate() shows whether a
// reset took place.
bool compressSeparateAtDefaults() {
    for (int key = 13; key <= 32; ++key) {
        if (GetCompressSeparateParameters(key) != -1) {
            return false;
        }
    }
    return true;
}

// MainParamVer is not set here, so the migration starts from the level of a fresh store and must
// end at 2.
TEST_F(SettingsMigrationTest, Level0SwitchesVelmarKey57OnAndResetsCompressSeparate) {
    changeCompressSeparate();
    SetVelmarParameters(57, 0);
    MigrateSettings();
    EXPECT_EQ(GetVelmarParameters(57), 1);
    EXPECT_TRUE(compressSeparateAtDefaults());
    EXPECT_EQ(GetMainParameters(MainParamVer), 2);
}

TEST_F(SettingsMigrationTest, Level1LeavesVelmarKey57Alone) {
    SetMainParameters(MainParamVer, 1);
    changeCompressSeparate();
    SetVelmarParameters(57, 0);
    MigrateSettings();
    EXPECT_EQ(GetVelmarParameters(57), 0);
    EXPECT_TRUE(compressSeparateAtDefaults());
    EXPECT_EQ(GetMainParameters(MainParamVer), 2);
}

// The first migration has raised the level to 2, so the values changed after it must survive the
// second start. Without that stored level each start would wipe the user's choices.
TEST_F(SettingsMigrationTest, TheSecondStartChangesNothing) {
    MigrateSettings();
    changeCompressSeparate();
    SetVelmarParameters(57, 0);
    startProcess();
    MigrateSettings();
    EXPECT_EQ(GetVelmarParameters(57), 0);
    EXPECT_EQ(GetCompressSeparateParameters(20), 7);
    EXPECT_EQ(GetMainParameters(MainParamVer), 2);
}

using FrameTimersTest = StartedStore;

// A change of the key does not reach a running timer by itself: SetAutoSaveTimer() reads it again,
// and 0 stops the timer.
TEST_F(FrameTimersTest, AutoSaveFollowsMainKey18) {
    FrameTimers timers;
    timers.startFrameTimers();
    EXPECT_FALSE(timers.isActive(FrameTimer::AutoSave));  // key 18 is 0 at first
    SetMainParameters(MainAutoSave, 5);
    timers.SetAutoSaveTimer();
    EXPECT_TRUE(timers.isActive(FrameTimer::AutoSave));
    EXPECT_EQ(timers.interval(FrameTimer::AutoSave), 300000ms);
    SetMainParameters(MainAutoSave, 0);
    timers.SetAutoSaveTimer();
    EXPECT_FALSE(timers.isActive(FrameTimer::AutoSave));

    EXPECT_FALSE(timers.isActive(FrameTimer::StartupBox)) << "the start-up box starts it";
    EXPECT_EQ(timers.interval(FrameTimer::UpdateCheck), 30000ms);
    EXPECT_EQ(timers.interval(FrameTimer::UpdateReminder), 1800000ms);
}

TEST_F(FrameTimersTest, TheUpdateCheckRunsOnceTheReminderKeepsRunning) {
    FrameTimers timers;
    int checks = 0;
    int reminders = 0;
    QObject::connect(&timers, &FrameTimers::fired, [&](FrameTimer timer) {
        checks += timer == FrameTimer::UpdateCheck ? 1 : 0;
        reminders += timer == FrameTimer::UpdateReminder ? 1 : 0;
    });
    // Both intervals are cut to 1 ms, and waiting for three reminders gives the check time to fire
    // again if it were not single-shot. The loop ends after 1000 turns, so a timer that fails to
    // fire gives a failed check instead of a hang.
    timers.start(FrameTimer::UpdateCheck, 1ms);
    timers.start(FrameTimer::UpdateReminder, 1ms);
    for (int spin = 0; spin < 1000 && reminders < 3; ++spin) {
        QThread::msleep(2);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(checks, 1);
    EXPECT_GE(reminders, 3);
    EXPECT_FALSE(timers.isActive(FrameTimer::UpdateCheck));
    EXPECT_TRUE(timers.isActive(FrameTimer::UpdateReminder));
}

}  // namespace
}  // namespace tarvex
