#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// The last-used options of the pattern editor's drawing and editing tools, one
// settings group per tool.

// The named keys of the Draw group. Numbered names share one stored value
// (DrawMirror1 and DrawMirror2 are both "Mirror") but are cached apart, so
// writers set all of a set. Every other key has no name and the default 1.
enum DrawSettings : int {
    DrawSelection = 13,   // the tracker style of a range
    DrawSingleCopy = 17,  // non-zero: cell ranges, else drawing objects
    DrawLineCopy = 18,
    DrawMatrixCopy = 19,
    DrawMirror1 = 21,
    DrawMirror2 = 22,
    DrawInsertRowNumber1 = 32,
    DrawInsertRowNumber2 = 33,
    DrawInsertColNumber1 = 34,
    DrawInsertColNumber2 = 35,
    DrawDeleteRowNumber = 36,
    DrawDeleteColNumber = 37,
    DrawBorderNumber1 = 38,
    DrawBorderNumber2 = 39,
    DrawBorderNumber3 = 40,
    DrawBorderNumber4 = 41,
    DrawBorderNumber5 = 42,
    DrawDeleteOnHide = 51,
    DrawEnabledEmbed = 52,
    DrawHideRange = 53,
    DrawSelectionColor = 54,  // the colour of range and magic-wand marks
    DrawInsertEqualDelete = 55,
    DrawCopyFuncLine = 56,
    DrawPastePoint = 57,
};

namespace prefsmith {

// The groups' key tables, read and written through the functions below.
VEK_EXPORT extern const SettingsGroup drawGroup;
VEK_EXPORT extern const SettingsGroup moveGroup;
VEK_EXPORT extern const SettingsGroup rotateGroup;
VEK_EXPORT extern const SettingsGroup matrixCopyGroup;
VEK_EXPORT extern const SettingsGroup lineCopyGroup;
VEK_EXPORT extern const SettingsGroup lineGroup;
VEK_EXPORT extern const SettingsGroup mirrorCopyGroup;
VEK_EXPORT extern const SettingsGroup batchCopyGroup;
VEK_EXPORT extern const SettingsGroup rectGroup;
VEK_EXPORT extern const SettingsGroup fillGroup;
VEK_EXPORT extern const SettingsGroup airBrushGroup;
VEK_EXPORT extern const SettingsGroup rubberGroup;
VEK_EXPORT extern const SettingsGroup borderGroup;
VEK_EXPORT extern const SettingsGroup fillOneCircleGroup;
VEK_EXPORT extern const SettingsGroup selectionGroup;
VEK_EXPORT extern const SettingsGroup penBrushLineGroup;
VEK_EXPORT extern const SettingsGroup penBrushRectGroup;
VEK_EXPORT extern const SettingsGroup textGroup;
VEK_EXPORT extern const SettingsGroup insertRowColGroup;
VEK_EXPORT extern const SettingsGroup shadowGroup;

}  // namespace prefsmith

VEK_EXPORT int GetDrawParameters(int key);
VEK_EXPORT void SetDrawParameters(int key, int value);

VEK_EXPORT int GetMoveParameters(int key);
VEK_EXPORT void SetMoveParameters(int key, int value);

VEK_EXPORT int GetRotateParameters(int key);
VEK_EXPORT void SetRotateParameters(int key, int value);

VEK_EXPORT int GetMatrixCopyParameters(int key);
VEK_EXPORT void SetMatrixCopyParameters(int key, int value);

VEK_EXPORT int GetLineCopyParameters(int key);
VEK_EXPORT void SetLineCopyParameters(int key, int value);

VEK_EXPORT int GetLineParameters(int key);
VEK_EXPORT void SetLineParameters(int key, int value);

VEK_EXPORT int GetMirrorCopyParameters(int key);
VEK_EXPORT void SetMirrorCopyParameters(int key, int value);

VEK_EXPORT int GetBatchCopyParameters(int key);
VEK_EXPORT void SetBatchCopyParameters(int key, int value);

VEK_EXPORT int GetRectParameters(int key);
VEK_EXPORT void SetRectParameters(int key, int value);

VEK_EXPORT int GetFillParameters(int key);
VEK_EXPORT void SetFillParameters(int key, int value);

VEK_EXPORT int GetAirBrushParameters(int key);
VEK_EXPORT void SetAirBrushParameters(int key, int value);

VEK_EXPORT int GetRubberParameters(int key);
VEK_EXPORT void SetRubberParameters(int key, int value);

VEK_EXPORT int GetBorderParameters(int key);
VEK_EXPORT void SetBorderParameters(int key, int value);

VEK_EXPORT int GetFillOneCircleParameters(int key);
VEK_EXPORT void SetFillOneCircleParameters(int key, int value);

VEK_EXPORT int GetSelectionParameters(int key);
VEK_EXPORT void SetSelectionParameters(int key, int value);

VEK_EXPORT int GetPenBrushLineParameters(int key);
VEK_EXPORT void SetPenBrushLineParameters(int key, int value);

VEK_EXPORT int GetPenBrushRectParameters(int key);
VEK_EXPORT void SetPenBrushRectParameters(int key, int value);

// Text: keys 1 (font name) and 8 (the text) are strings.
VEK_EXPORT int GetTextParameters(int key);
VEK_EXPORT void SetTextParameters(int key, int value);
VEK_EXPORT void GetTextStringParameters(int key, QString& value);
VEK_EXPORT void SetTextStringParameters(int key, const QString& value);

// InsertRowCol: key 16 (the inserted colours) is a string.
VEK_EXPORT int GetInsertRowColParameters(int key);
VEK_EXPORT void SetInsertRowColParameters(int key, int value);
VEK_EXPORT void GetInsertRowColStringParameters(int key, QString& value);
VEK_EXPORT void SetInsertRowColStringParameters(int key, const QString& value);

// Shadow: keys 0 to 29, saved and restored elsewhere as name and value pairs.
VEK_EXPORT int GetShadowParameters(int key);
VEK_EXPORT void SetShadowParameters(int key, int value);
// False, with `value` untouched, for a key without a name.
VEK_EXPORT bool GetShadowParametersPair(int key, QString& name, int& value);
