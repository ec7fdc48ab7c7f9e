#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// The last-used options of the flat machine's pattern operations: back
// intarsia, shaping marks, compressing and separating rows, narrowing split,
// part split, slide drawing and the jacquard fill view.

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup backIntarsiaGroup;
VEK_EXPORT extern const SettingsGroup shapeSettingGroup;
VEK_EXPORT extern const SettingsGroup compressSeparateGroup;
VEK_EXPORT extern const SettingsGroup narrowingSplitGroup;
VEK_EXPORT extern const SettingsGroup partSplitGroup;
VEK_EXPORT extern const SettingsGroup slideDrawGroup;
VEK_EXPORT extern const SettingsGroup fillJacquardViewGroup;

}  // namespace prefsmith

// BackIntarsia: the grid size used when a document has none, and "Keep
// Current Data" of "Set Size".
enum BackIntarsiaSettings : int {
    BackIntarsiaWidth = 0,
    BackIntarsiaHeight = 1,
    BackIntarsiaKeep = 2
};
VEK_EXPORT int GetBackIntarsiaParameters(int key);
VEK_EXPORT void SetBackIntarsiaParameters(int key, int value);

VEK_EXPORT int GetShapeSettingParameters(int key);
VEK_EXPORT void SetShapeSettingParameters(int key, int value);

// CompressSeparate: keys 13 to 32 hold the four functions' values, -1 for none.
VEK_EXPORT int GetCompressSeparateParameters(int key);
VEK_EXPORT void SetCompressSeparateParameters(int key, int value);
VEK_EXPORT void SetDefaultCompressSeparateParameters(int key);

// NarrowingSplit: key 2 (the colours) is a string.
VEK_EXPORT int GetNarrowingSplitParameters(int key);
VEK_EXPORT void SetNarrowingSplitParameters(int key, int value);
VEK_EXPORT void GetNarrowingSplitStringParameters(int key, QString& value);
VEK_EXPORT void SetNarrowingSplitStringParameters(int key, const QString& value);

// PartSplit: its one key (the colours) is a string.
VEK_EXPORT int GetPartSplitParameters(int key);
VEK_EXPORT void SetPartSplitParameters(int key, int value);
VEK_EXPORT void GetPartSplitStringParameters(int key, QString& value);
VEK_EXPORT void SetPartSplitStringParameters(int key, const QString& value);

// SlideDraw: key 1 (the colours) is a string.
VEK_EXPORT int GetSlideDrawParameters(int key);
VEK_EXPORT void SetSlideDrawParameters(int key, int value);
VEK_EXPORT void GetSlideDrawStringParameters(int key, QString& value);
VEK_EXPORT void SetSlideDrawStringParameters(int key, const QString& value);

VEK_EXPORT int GetFillJacquardViewParameters(int key);
VEK_EXPORT void SetFillJacquardViewParameters(int key, int value);
