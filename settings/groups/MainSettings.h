#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// Main: the program-wide options (look, language, panes, grid, undo, saving,
// updates, dialog folders), kept in "Settings" itself. Hint: the options of the
// pointer hint, the magnified cell display.

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup mainGroup;
VEK_EXPORT extern const SettingsGroup hintGroup;

}  // namespace prefsmith

VEK_EXPORT int GetMainParameters(int key);
VEK_EXPORT void SetMainParameters(int key, int value);
VEK_EXPORT void GetMainStringParameters(int key, QString& value);
VEK_EXPORT void SetMainStringParameters(int key, const QString& value);

VEK_EXPORT int GetHintParameters(int key);
VEK_EXPORT void SetHintParameters(int key, int value);

// The pixel size of tool-bar icons for an icon mode (Main key 69: 0 small,
// anything else big); `large` picks the larger size of the mode.
VEK_EXPORT int GetMainIconSize(int iconMode, bool large);

// Puts a stored hint scale that is too big for the icon mode back to its
// default; a scale of 0 is left alone.
VEK_EXPORT void CheckHintScale();
