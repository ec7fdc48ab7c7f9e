#pragma once

class QWidget;

namespace velmar {

// What a small control of the plug-in sends its parent window when the user
// has changed its value (both parameters 0).
inline constexpr int WM_CONTROL_CHANGED = 3039;

// Sends WM_CONTROL_CHANGED to the control's parent; nothing without one.
void notifyParentChanged(QWidget& control);

}  // namespace velmar
