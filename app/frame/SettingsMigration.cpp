/*
 * Runs the upgrade steps that the stored settings level still calls for, then records the new
 * level.
 */
#include "app/frame/SettingsMigration.h"

#include "settings/groups/MainSettings.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/groups/VelmarSettings.h"

namespace tarvex {
namespace {

constexpr int kCurrentLevel = 2;

}  // namespace

void MigrateSettings() {
    const int level = GetMainParameters(MainParamVer);
    if (level >= kCurrentLevel) {
        return;
    }
    if (level <= 0) {
        SetVelmarParameters(57, 1);
    }
    for (int key = 13; key <= 32; ++key) {
        SetDefaultCompressSeparateParameters(key);
    }
    // Stored after the steps, so a run broken off before this line is repeated at the next call.
    SetMainParameters(MainParamVer, kCurrentLevel);
}

}  // namespace tarvex
