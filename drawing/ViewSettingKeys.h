#pragma once

// The settings keys the library's views read, each at the time it is used.

namespace sketchkit::settingkeys {

// Main group.
inline constexpr int kDisplayCross = 12;
inline constexpr int kBigGrid = 13;
inline constexpr int kSmallGridColor = 14;
inline constexpr int kBigGridColor = 15;
inline constexpr int kCrossColor = 16;
inline constexpr int kMiddleColor = 17;
inline constexpr int kFringeScroll = 34;
inline constexpr int kGridSize = 64;
inline constexpr int kCursorDir = 65;
inline constexpr int kIconMode = 69;

// Draw group.
inline constexpr int kDrawCellRange = 17;  // 0: objects, else cell ranges
inline constexpr int kDrawDeleteOnHide = 51;
inline constexpr int kDrawEnabledEmbed = 52;

// Hint group.
inline constexpr int kHintDisplay = 0;  // the cell tip is shown
inline constexpr int kHintScale = 1;
inline constexpr int kHintGrid = 2;
inline constexpr int kHintMiddle = 3;
inline constexpr int kHintSymmetry = 4;

}  // namespace sketchkit::settingkeys
