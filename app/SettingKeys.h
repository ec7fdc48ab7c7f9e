#pragma once

// The Main settings keys that several parts of the editor read.

namespace tarvex::settingkeys {

inline constexpr int kMirror = 6;    // the mirror column is shown
inline constexpr int kFunction = 7;  // the function-line column is shown
inline constexpr int kDrawToolsWidth = 22;
inline constexpr int kWorkSpaceWidth = 23;

}  // namespace tarvex::settingkeys
