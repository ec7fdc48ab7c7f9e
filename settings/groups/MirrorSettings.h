#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

// HoriMirror: the colour codes that swap places when a pattern is mirrored left
// to right, and the options of the mirror tool. Pair i (0 to 99) is keys 100 + i
// and 200 + i, each named by its number; a pair of two zeros is empty.

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup horiMirrorGroup;

}  // namespace prefsmith

VEK_EXPORT int GetHoriMirrorParameters(int key);
VEK_EXPORT void SetHoriMirrorParameters(int key, int value);

// The partner of a colour code under a horizontal mirror: the other code of the
// first pair, from pair 0 upwards, that holds it. A code in no pair, or any code
// while the pairs are switched off (key 0 is 0), stays as it is.
VEK_EXPORT int GetHoriMirrorColor(int colour);
