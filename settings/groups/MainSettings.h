#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// Main: the program-wide options (look, language, panes, grid, undo, saving,
// updates, dialog folders), kept in "Settings" itself. Hint: the options of the
// pointer hint, the magnified cell display.

// The keys of the Main group; the names are those stored in the settings file
// except where a comment says otherwise. Keys 1, 5, 39, 41, 43 to 60, 67 and 68 are
// strings.
enum MainSettings : int {
    MainApplicationLook = 0,
    MainSkinImagePath = 1,
    MainSkinImageType = 2,
    MainSkinImageBright = 3,
    MainSkinImageColor = 4,
    MainLanguage = 5,
    MainMirror = 6,    // the mirror column is shown
    MainFunction = 7,  // the function-line column is shown
    MainSelect = 8,    // the machine type of new documents
    MainSketchkit = 9,
    MainWorkSpace = 10,
    MainColorSpace = 11,
    MainDisplayCross = 12,
    MainBigGrid = 13,
    MainSmallGridColor = 14,
    MainBigGridColor = 15,
    MainCrossColor = 16,
    MainMiddleColor = 17,
    MainAutoSave = 18,
    MainClearClipboard = 19,
    MainCalculator = 20,
    MainTemplateHintSize = 21,
    MainSketchkitWidth = 22,
    MainWorkSpaceWidth = 23,
    MainNavigationWidth = 24,
    MainViewListWidth = 25,
    MainViewCntWidth = 26,
    MainWorkParamWidth = 27,
    MainUndoNumber = 28,
    MainSketchkitAlign = 29,
    MainWorkSpaceAlign = 30,
    MainSelectionMode = 31,  // stored as "SeclectionMode"
    MainCurveMode = 32,      // stored as "CurvenMode"
    MainWheelMode = 33,
    MainFringeScroll = 34,
    MainColorNumber = 35,
    MainColorAlign = 36,
    MainHelperTopic = 37,
    MainNewVersion = 38,
    MainTempPath = 39,
    MainParamVer = 40,
    MainDataVer = 41,
    MainHelperVer = 42,
    MainVekPath = 43,
    MainImportPath = 44,
    MainTemplatePath = 45,
    MainCxcPath = 46,
    MainCxpPath = 47,
    MainCgwPath = 48,
    MainCgpPath = 49,
    MainCbgPath = 50,
    MainOtherCraftPath = 51,
    MainYnsPath = 52,
    MainTpfPath = 53,
    MainChangePath = 54,
    MainComparePath = 55,
    MainGcsPath = 56,
    MainCfgPath = 57,
    MainRcsPath = 58,
    MainCopPath = 59,
    MainShsPath = 60,
    MainUpdatePdf = 61,
    MainAuxSensitive = 62,
    MainAuxDirection = 63,
    MainGridSize = 64,
    MainCursorDir = 65,
    MainLongName = 66,
    MainUser = 67,
    MainPellok = 68,
    MainIconMode = 69,  // 0 small tool-bar icons, else big
    MainSplitterWidth = 70,
    MainDebug = 71,
};

// The keys of the Hint group.
enum HintSettings : int {
    HintDisplay = 0,  // the cell tip is shown
    HintScale = 1,
    HintGrid = 2,
    HintMiddle = 3,
    HintSymmetry = 4,
};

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

// The pixel size of tool-bar icons for an icon mode (MainIconMode); `large` picks the larger size
// of the mode.
VEK_EXPORT int GetMainIconSize(int iconMode, bool large);

// Puts a stored hint scale that is too big for the icon mode back to its
// default; a scale of 0 is left alone.
VEK_EXPORT void CheckHintScale();
