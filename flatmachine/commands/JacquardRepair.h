#pragma once

#include "platform/support/Rect.h"

#include <QImage>

#include <cstdint>

// The two repairs of the jacquard canvas: each gives a copy of the cells of
// `area` of `canvas` (an 8-bit cell bitmap), repaired, to paste back at the
// area's corner; null when the copy cannot be made.
namespace velmar {

// Each row's runs of empty cells between two cells of one figure (a
// 4-connected region of non-empty cells of the canvas, also beyond `area`)
// take the colour on their left. A run between two figures, or reaching the
// row's end, stays.
QImage CloseFigureGaps(const QImage& canvas, platform::Rect area);

// Which way the zigzag starts on the canvas's bottom row.
enum class FillStart { Left = 0, Right = 1 };

// Each row's run ends, from the bottom row up, are extended along the row
// below or above, the two in turn from row to row (which one the bottom row
// takes, `start` says), in `colour`, or with 0 in each run's own colour.
QImage FillRunEnds(const QImage& canvas, platform::Rect area, FillStart start, std::uint8_t colour);

}  // namespace velmar
