#pragma once

// The settings keys the library's views read, each at the time it is used.

namespace sketchkit::settingkeys {

// Main group.
inline constexpr int kBigGrid = 13;
inline constexpr int kIconMode = 69;

}  // namespace sketchkit::settingkeys
