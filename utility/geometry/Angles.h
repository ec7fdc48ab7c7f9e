#pragma once

namespace handykit {

// Degrees in a whole turn: the period of every angle the drawing tools and
// their dialogs keep.
inline constexpr int kFullTurn = 360;

}  // namespace handykit
