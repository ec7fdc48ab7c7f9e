#pragma once

// The shapes of the row and column commands, as the tests give them.
#include "drawing/objects/FillSplitParam.h"

namespace drawtest {

inline constexpr int kInsertRow = 32;
inline constexpr int kInsertColumn = 34;
inline constexpr int kInsertBlankColumn = 35;
inline constexpr int kDeleteRow = sketchkit::kDeleteRowShape;
inline constexpr int kDeleteColumn = sketchkit::kDeleteColumnShape;

}  // namespace drawtest
