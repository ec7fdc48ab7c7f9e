#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// The options with which the flat machine generates craft bills: CraftCx for
// garment pieces (modes, narrowing mark colours, section numbers, yarn
// carriers), CraftGloves for the stitch, speed and sinker numbers of gloves.

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup craftCxGroup;
VEK_EXPORT extern const SettingsGroup craftGlovesGroup;

}  // namespace prefsmith

// CraftCx key 128 ("Yarn8") defaults to carrier 7 while the pull board (Velmar
// key 16) and "PullYarn8" (key 132) are both on, else to 8.
VEK_EXPORT int GetCraftCxParameters(int key);
VEK_EXPORT void SetCraftCxParameters(int key, int value);
// False, with `value` untouched, for a key without a name.
VEK_EXPORT bool GetCraftCxParametersPair(int key, QString& name, int& value);
VEK_EXPORT void SetDefaultCraftCxParameters(int key);

VEK_EXPORT int GetCraftGlovesParameters(int key);
VEK_EXPORT void SetCraftGlovesParameters(int key, int value);
// False, with `value` untouched, for a key without a name.
VEK_EXPORT bool GetCraftGlovesParametersPair(int key, QString& name, int& value);
VEK_EXPORT void SetDefaultCraftGlovesParameters(int key);
