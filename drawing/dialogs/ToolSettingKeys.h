#pragma once

// Keys of the drawing tools' settings groups that both a tool and its options
// read.
namespace sketchkit {

// Line key "Unlock": 0 snaps lines to the nearest of four slants.
inline constexpr int kLineUnlock = 2;

// PenBrushLine keys: the cells drawn and skipped of a patterned line.
inline constexpr int kLineFill = 1;
inline constexpr int kLineBlank = 2;

// Text key "Output": where a press puts the text.
inline constexpr int kTextOutput = 0;

// BatchCopy keys.
inline constexpr int kBatchNumber = 0;
inline constexpr int kBatchTimes = 1;

// The last colour number a setting may name: an index into an 8-bit palette.
inline constexpr int kLastColorIndex = 255;

inline bool isColorIndex(int value) {
    return value >= 0 && value <= kLastColorIndex;
}

}  // namespace sketchkit
