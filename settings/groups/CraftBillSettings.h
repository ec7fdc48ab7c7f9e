#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// The options with which the flat machine generates craft bills: CraftCx for
// garment pieces (modes, narrowing mark colours, section numbers, yarn
// carriers), CraftGloves for the stitch, speed and sinker numbers of gloves.

// The CraftCx keys that code names. Colour runs of seven keys are named by
// their first step.
enum CraftCxSettings : int {
    CraftCxNeedleMode = 0,
    CraftCxRevolutionMode = 1,
    CraftCxRibbingMode = 2,
    CraftCxDensityMode = 3,
    CraftCxCheckPointX = 4,
    CraftCxCheckPointY = 5,
    CraftCxAvailNeedles = 6,
    CraftCxConvensionMode = 7,
    CraftCxConvensionNeedle = 8,
    CraftCxCNeckMode = 9,
    CraftCxCottons = 10,
    CraftCxHideColor = 11,
    CraftCxCenterColor = 12,
    CraftCxKnitMode = 13,
    CraftCxRubbishMode = 14,
    CraftCxDoubleRibbing = 15,
    CraftCxNeckNeedleMode3 = 16,
    CraftCxBodyNeedleMode3 = 17,
    CraftCxNeckNeedleMode2 = 18,
    CraftCxBodyNeedleMode2 = 19,
    CraftCxAddNeedleMode = 20,
    CraftCxRubbishStart = 21,
    CraftCxRibbingEconomy = 22,
    CraftCxNeckKnitCenter = 23,
    CraftCxClipInsertLine = 24,
    CraftCxSplitYarn = 25,
    CraftCxRaceHeight = 26,
    CraftCxVNeckMark = 27,
    CraftCxDummyTuck = 28,
    CraftCxDummyTuckColor = 29,
    CraftCxExpandHeight = 30,
    CraftCxAutoHide = 31,
    CraftCxVNeckNarrowing = 32,
    CraftCxClipHeight = 33,
    CraftCxClipHeight2 = 34,
    CraftCxNarrowingMode = 35,
    CraftCxDummyTuckMode = 36,
    CraftCxSideMark = 37,
    CraftCxNarrowingColorEnabled = 38,
    CraftCxForeLeftBody1 = 39,
    CraftCxForeRightBody1 = 46,
    CraftCxForeLeftNeck1 = 53,
    CraftCxForeRightNeck1 = 60,
    CraftCxForeLeftMark = 67,
    CraftCxForeRightMark = 68,
    CraftCxBackLeftBody1 = 69,
    CraftCxBackRightBody1 = 76,
    CraftCxBackLeftNeck1 = 83,
    CraftCxBackRightNeck1 = 90,
    CraftCxBackLeftMark = 97,
    CraftCxBackRightMark = 98,
    CraftCxSectionBirdEyes = 99,
    CraftCxSectionFullNeedle = 100,
    CraftCxSectionSplitYarn = 101,
    CraftCxSectionMainYarn = 102,
    CraftCxSectionMainRacing = 103,
    CraftCxSectionRibbingKnit = 104,
    CraftCxSectionTransitionYarn = 105,
    CraftCxSectionBody = 106,
    CraftCxSectionClip = 107,
    CraftCxSectionAutoInsert = 108,
    CraftCxSectionNeck = 109,
    CraftCxSectionFall = 110,
    CraftCxSectionCNeck = 111,
    CraftCxSectionFall2 = 112,
    CraftCxSectionCotton = 113,
    CraftCxSectionTurnNeedle = 117,
    CraftCxSectionS2J = 119,
    CraftCxSectionBuildBase = 120,
    CraftCxSectionBuildFuncLine = 121,
    CraftCxSectionBuildRubbish = 122,
    CraftCxSectionCustomOther = 123,
    CraftCxYarn1 = 124,
    CraftCxYarn3 = 125,
    CraftCxYarn5 = 126,
    CraftCxYarn7 = 127,
    CraftCxYarn8 = 128,
    CraftCxYarn2 = 129,
    CraftCxYarnRibbing2 = 130,
    CraftCxLycarYarn = 131,
    CraftCxPullYarn8 = 132,
    CraftCxYarn2Position = 133,
    CraftCxOneYarn = 134,
    CraftCxYarnCross = 135,
    CraftCxOneV = 136,
    CraftCxYarn1Out = 137,
    CraftCxYarn5Out = 138,
    CraftCxOtherYarns = 139,
};

// The CraftGloves keys: the stitch, speed and sinker values of the rows of a
// generated glove.
enum CraftGlovesSettings : int {
    CraftGlovesStitchStart = 0,
    CraftGlovesStitchKnit = 1,
    CraftGlovesStitchTuck = 2,
    CraftGlovesStitchRibbing = 3,
    CraftGlovesStitchClip = 4,
    CraftGlovesStitchHook = 5,
    CraftGlovesStitchFall = 6,
    CraftGlovesStitchPress = 7,
    CraftGlovesStitchTransfer = 8,
    CraftGlovesSpeedStart = 9,
    CraftGlovesSpeedFinger = 10,
    CraftGlovesSpeedPalm = 11,
    CraftGlovesSpeedRibbing = 12,
    CraftGlovesSpeedClip = 13,
    CraftGlovesSpeedTransfer = 14,
    CraftGlovesSinkStart = 15,
    CraftGlovesSinkFrontKnit = 16,
    CraftGlovesSinkBackKnit = 17,
    CraftGlovesSinkFrontBack = 18,
    CraftGlovesSinkBackFront = 19,
    CraftGlovesSinkAllKnit = 20,
    CraftGlovesSinkRibbing = 21,
    CraftGlovesSinkFall = 22,
    CraftGlovesSinkPress = 23,
    CraftGlovesSinkClip = 24,
    CraftGlovesSinkTransfer = 25,
};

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
// What SetDefaultCraftCxParameters would write, without writing it.
VEK_EXPORT int GetDefaultCraftCxParameters(int key);

VEK_EXPORT int GetCraftGlovesParameters(int key);
VEK_EXPORT void SetCraftGlovesParameters(int key, int value);
// False, with `value` untouched, for a key without a name.
VEK_EXPORT bool GetCraftGlovesParametersPair(int key, QString& name, int& value);
VEK_EXPORT void SetDefaultCraftGlovesParameters(int key);
// What SetDefaultCraftGlovesParameters would write, without writing it.
VEK_EXPORT int GetDefaultCraftGlovesParameters(int key);
