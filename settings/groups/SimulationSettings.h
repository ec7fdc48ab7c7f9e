#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// The display options of the knitting simulation (colours kept as 0x00BBGGRR)
// and the options of converting pattern files of other machine makes.
enum SimulateKnitSettings : int {
    SimulateKnitIcon = 0,
    SimulateKnitYarnColor = 1,
    SimulateKnitFrontRocking = 2,
    SimulateKnitCircleFore = 3,
    SimulateKnitCircleOld = 4,
    SimulateKnitTransfer = 5,
    SimulateKnitKick = 6,
    SimulateKnitHorz = 7,
    SimulateKnitVert = 8,
    SimulateKnitSelected = 9,
    SimulateKnitError = 10,
    SimulateKnitStop1 = 11,
    SimulateKnitStop2 = 12,
    SimulateKnitStop3 = 13,
    SimulateKnitRocking = 14,
    SimulateKnitOverlap = 15,
    SimulateKnitPressure = 16,
    SimulateKnitAdd = 17,
    SimulateKnitLeft = 18,
    SimulateKnitTop = 19,
    SimulateKnitWidth = 20,
    SimulateKnitHeight = 21,
    SimulateKnitDisplayOld = 22,
    SimulateKnitBackground = 23,
    SimulateKnitYarnStop = 24,
    SimulateKnitYarnStopFix = 25,
    SimulateKnitDisplayYarnStop = 26,
};

// The options of a KnitCAD conversion.
enum ShimaConvertSettings : int {
    ShimaConvertEnableYarn18 = 0,
    ShimaConvertFilterEmptyRow = 1,
    ShimaConvertCheckYarnPosition = 2,
    ShimaConvertReplacYarn18 = 3,
    ShimaConvertBoardType = 4,
    ShimaConvertPrintYarnInfo = 5,
};

// The options of a Stoll program conversion.
enum StollConvertSettings : int {
    StollConvertYarnMask = 0,
    StollConvertAutoYarn = 1,
    StollConvertYarnPos = 2,
};

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup simulateKnitGroup;
VEK_EXPORT extern const SettingsGroup shimaConvertGroup;
VEK_EXPORT extern const SettingsGroup stollConvertGroup;

}  // namespace prefsmith

VEK_EXPORT int GetSimulateKnitParameters(int key);
VEK_EXPORT void SetSimulateKnitParameters(int key, int value);
// False, with `value` untouched, for a key without a name.
VEK_EXPORT bool GetSimulateKnitParametersPair(int key, QString& name, int& value);
VEK_EXPORT void SetDefaultSimulateKnitParameters(int key);

VEK_EXPORT int GetShimaConvertParameters(int key);
VEK_EXPORT void SetShimaConvertParameters(int key, int value);

VEK_EXPORT int GetStollConvertParameters(int key);
VEK_EXPORT void SetStollConvertParameters(int key, int value);
