#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// Canvas sizes and a few options of the machine kinds besides the flat machine.

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup underwareGroup;
VEK_EXPORT extern const SettingsGroup silkStockGroup;
VEK_EXPORT extern const SettingsGroup glovesGroup;
VEK_EXPORT extern const SettingsGroup circularGroup;
VEK_EXPORT extern const SettingsGroup patternEditorGroup;

}  // namespace prefsmith

VEK_EXPORT int GetUnderwareParameters(int key);
VEK_EXPORT void SetUnderwareParameters(int key, int value);

// SilkStock: keys 3 and 4 (the configuration file and its folder) are strings.
VEK_EXPORT int GetSilkStockParameters(int key);
VEK_EXPORT void SetSilkStockParameters(int key, int value);
VEK_EXPORT void GetSilkStockStringParameters(int key, QString& value);
VEK_EXPORT void SetSilkStockStringParameters(int key, const QString& value);

// Gloves: colours are kept as 0x00BBGGRR.
VEK_EXPORT int GetGlovesParameters(int key);
VEK_EXPORT void SetGlovesParameters(int key, int value);

VEK_EXPORT int GetCircularParameters(int key);
VEK_EXPORT void SetCircularParameters(int key, int value);

VEK_EXPORT int GetPatternEditorParameters(int key);
VEK_EXPORT void SetPatternEditorParameters(int key, int value);
