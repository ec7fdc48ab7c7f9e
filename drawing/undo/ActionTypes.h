#pragma once

namespace sketchkit {

// The types of undo actions that several views and tools record.
inline constexpr int kAddObjectActionType = 61450;
inline constexpr int kDeleteActionType = 61473;
inline constexpr int kPasteActionType = 61474;

}  // namespace sketchkit
