#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// The options of the flat-machine type. Key 0 is a string; key 1, the brand
// mode, lives in a marker file (settings/store/BrandMarker.h), not in the
// settings file. Numbers above 82 are unnamed.
enum VelmarSettings : int {
    VelmarFileCsf = 0,
    VelmarBrevane = 1,
    VelmarShapeWidth = 2,
    VelmarShapeHeight = 3,
    VelmarShapeSelect = 4,
    VelmarCreateRibbing = 5,
    VelmarRibbing = 6,
    VelmarPackage = 7,
    VelmarNeedles = 8,
    VelmarRevolutions = 9,
    VelmarBodyRevolutions = 10,
    VelmarBodyType = 11,
    VelmarMachineWidth = 12,
    VelmarMachineNeedle = 13,
    VelmarMachineHead = 14,
    VelmarSystem = 15,
    VelmarPullBoard = 16,
    VelmarYarnPos = 17,
    VelmarChangeAct = 18,
    VelmarSingleViewExport = 19,
    VelmarPreCheck = 20,
    Velmar1x1Conversion = 21,
    VelmarFBTransfer = 22,
    VelmarThumbHeight = 23,
    VelmarThumbWidth = 24,
    VelmarSaveExpand = 25,
    VelmarDeleteExpandEmpty = 26,
    VelmarJacquardTuckMode = 27,
    VelmarJacquardTuckFall = 28,
    VelmarJacquardTuckDistance = 29,
    VelmarJacquardTuckInterval = 30,
    VelmarJacquardTuckNumber = 31,
    VelmarJacquardTuckPosition = 32,
    VelmarJacquardBackMode = 33,
    VelmarJacquardSpeed = 34,
    VelmarJacquardNew = 35,
    VelmarJacquardConnect = 36,
    VelmarJacquardLycar = 37,
    VelmarJacquardSingleSide = 38,
    VelmarWaySafeNeedle = 39,
    VelmarIntarsiaSafeNeedle = 40,
    VelmarVNeckSafeNeedle = 41,
    VelmarBlackCircle = 42,
    VelmarIntarsiaConnect = 43,
    VelmarIntarsiaPlace = 44,
    VelmarIntarsiaIn = 45,
    VelmarIntarsiaSingle = 46,
    VelmarIntarsiaInTuckKnit = 47,
    VelmarIntarsiaFallInterval = 48,
    VelmarIntarsiaFallTimes = 49,
    VelmarIntarsiaInMinPin = 50,
    VelmarIntarsiaInSection = 51,
    VelmarIntarsiaJacquardSection = 52,
    VelmarIntarsiaJacquardConnect = 53,
    VelmarIntarsiaSpeed = 54,
    VelmarIntarsiaDiamond = 55,
    VelmarVNeckIntarsia = 56,
    VelmarCompileOptions = 57,
    Velmar191_198 = 58,
    VelmarCompileFinal = 59,
    VelmarCntAlign = 60,
    VelmarMergeKnitTransfer = 61,
    VelmarAutoYarnOut = 62,
    VelmarAutoYarnFollow = 63,
    VelmarAutoYarnIn = 64,
    VelmarTieColor = 65,
    VelmarAutoPackagePage = 66,
    VelmarTuckAutoConnection = 67,
    VelmarDisableTuck2 = 68,
    VelmarAutoStar = 69,
    VelmarStitchScope = 70,
    VelmarPartKint = 71,
    VelmarKnitWhole = 72,
    VelmarExpandMode = 73,
    VelmarFallMode = 74,
    VelmarSinkEnableTransition = 75,
    VelmarEnablePartialPackage = 76,
    VelmarCompileCnt = 77,
    VelmarIntarsiaDoubleYarn = 78,
    VelmarReduceRocking = 79,
    VelmarMergeDifferSpeed = 80,
    VelmarYarnStayRows = 81,
    // The machine row whose bed width, needles and head keys 12 to 14 hold:
    // they were given for that machine only.
    VelmarMachineSizesOf = 82,
};

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup velmarGroup;

}  // namespace prefsmith

VEK_EXPORT int GetVelmarParameters(int key);
VEK_EXPORT void SetVelmarParameters(int key, int value);
VEK_EXPORT void GetVelmarStringParameters(int key, QString& value);
VEK_EXPORT void SetVelmarStringParameters(int key, const QString& value);
// False, with `value` untouched, for a key without a name.
VEK_EXPORT bool GetVelmarParametersPair(int key, QString& name, int& value);
// Key 1 too: its default goes to the settings file and the cache, which the
// brand mode never reads.
VEK_EXPORT void SetDefaultVelmarParameters(int key);
