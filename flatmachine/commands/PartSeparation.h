#pragma once

#include "flatmachine/commands/PatternCanvases.h"

#include <cstdint>
#include <span>

// The partial separation of the pieces that lie side by side in a band of
// the knit canvas, between cells of the separation colours.
namespace velmar {

enum class PartOutcome {
    Separated,       // the result list holds the new bitmaps
    Unchanged,       // no knit cells selected, fewer than two regions, or interleaved ones
    RowsOutOfRange,  // the band would grow above the canvas's first row
    Unreadable,      // a canvas cannot be read, or no memory for a result
};

struct PartResult {
    PartOutcome outcome = PartOutcome::Separated;
    // RowsOutOfRange: the rows of the canvas that the split pattern takes.
    int rowsNeeded = 0;
};

// The knit cells of `selection` (in any corner order) make the band; its
// bounds shrink to them.

// Split: the pieces of the band stacked lowest first, each in its columns,
// a separator row between two pieces and a margin row where no piece
// reaches the band's bottom or top; the rows above the band move up with
// it and each piece's rows take their function-line rows along. The knit,
// intarsia, jacquard (those with cells) and function-line results go into
// `result`.
PartResult DoPartSplit(const PatternCanvases& canvases, platform::Rect selection,
                       std::span<const std::uint8_t> separation, BitmapList& result);

// Revert: the band's regions let fall, lowest first: the cells of
// separation colours one by one onto what lies in their column, the pieces
// whole, until they would meet what has fallen. The knit, intarsia and
// jacquard results (those with cells) of the band go into `result`.
PartResult DoPartConvert(const PatternCanvases& canvases, platform::Rect selection,
                         std::span<const std::uint8_t> separation, BitmapList& result);

}  // namespace velmar
