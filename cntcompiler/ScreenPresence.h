#pragma once

#include "cntcompiler/CompileSettings.h"

namespace pellok {

// Whether there is a screen to show windows on: a display variable is set
// and the Qt platform (the running application's, else QT_QPA_PLATFORM) is
// not "offscreen" or "minimal". Usable before the application exists.
bool ScreenAvailable();

// Whether this run may open windows and dialogs; when not, messages and
// progress go to standard error.
bool ShowsWindows(const CompileSettings& settings);

}  // namespace pellok
