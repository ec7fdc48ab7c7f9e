#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "platform/support/Rect.h"

#include <cstdint>
#include <span>

// Row and rectangle fills of a generated canvas. Lines are scanlines from the
// top; rectangles are in lines and columns with right and bottom outside.
// Every fill writes only cells that lie on the canvas: the part of a line,
// run or rectangle beyond it is left out, the rest drawn as if it were there.
// A pattern repeats by taking element j mod length for the j-th cell of a
// run; an empty pattern draws nothing.
namespace velmar {

// A line drawn as a left edge (once, from the left), a repeated middle and,
// with `withRight`, a right edge (once, ending on the last column).
struct EdgePattern {
    std::span<const std::uint8_t> left;
    std::span<const std::uint8_t> middle;
    std::span<const std::uint8_t> right;
    bool withRight = false;
};

// Empty cells from column 1 rightward become 16 (outside the piece) up to the
// first used cell. Column 0 is never touched.
void FillRowBlankLeft(const LockedCanvas& canvas, int line);
// The same from `column` (at least 1) rightward, or from column - 1 down to
// column 1 with `leftward`.
void FillRowBlank(const LockedCanvas& canvas, int line, int column, bool leftward);
// `count` cells from `first` take `colour`; with `onlyEmpty` only those that
// are 0.
void SetRowPixels(const LockedCanvas& canvas, int line, int first, std::uint8_t colour, int count,
                  bool onlyEmpty);
// The same; with `onlyUsed` only cells that are not 0.
void ReplaceRowPixels(const LockedCanvas& canvas, int line, int first, std::uint8_t colour,
                      int count, bool onlyUsed);
// Between `first` and `last`, both included, knit 1 and 2 become ribbing 8
// and 9.
void RowKnitToRibbing(const LockedCanvas& canvas, int line, int first, int last);
// `count` cells from `first` take the pattern, starting with its element 0.
void SetRowPattern(const LockedCanvas& canvas, int line, int first,
                   std::span<const std::uint8_t> pattern, int count);
// Cell first + i, for each non-zero mask byte i: colour 0 is written always,
// another colour only over a drawn cell (neither 0 nor 16).
void SetRowPixelsByMask(const LockedCanvas& canvas, int line, int first,
                        std::span<const std::uint8_t> mask, std::uint8_t colour);

void FillRectColor(const LockedCanvas& canvas, const platform::Rect& rect, std::uint8_t colour);
// Ribbing on both beds (10).
void FillRectFullNeedle(const LockedCanvas& canvas, const platform::Rect& rect);
// The pattern from the left edge, or with `fromRight` ending on the last column.
void FillRectPattern(const LockedCanvas& canvas, const platform::Rect& rect,
                     std::span<const std::uint8_t> pattern, bool fromRight);
// The pattern from the left edge, or with `absolutePhase` tied to the canvas
// column: column 1 takes element 0 wherever the rectangle starts.
void FillRectPatternPhase(const LockedCanvas& canvas, const platform::Rect& rect,
                          std::span<const std::uint8_t> pattern, bool absolutePhase);
// Only the first `count` columns from the near edge (the right one with
// `fromRight`) take the pattern as FillRectPattern lays it; the second and
// fourth columns from the far edge take 0 unless they are among the first
// `keep`.
void FillRectSidePattern(const LockedCanvas& canvas, const platform::Rect& rect, int count,
                         int keep, std::span<const std::uint8_t> pattern, bool fromRight);
void FillRectEdgePattern(const LockedCanvas& canvas, const platform::Rect& rect,
                         const EdgePattern& pattern);
// Laid out as FillRectEdgePattern: `colour` wherever the code is neither 100
// nor 110 (the bed masks); other cells keep theirs.
void FillRectColorByCodes(const LockedCanvas& canvas, const platform::Rect& rect,
                          std::uint8_t colour, const EdgePattern& codes);
// Laid out as FillRectEdgePattern: `colour` wherever the element is not
// `exceptCode`.
void FillRectColorExcept(const LockedCanvas& canvas, const platform::Rect& rect,
                         std::uint8_t colour, const EdgePattern& pattern, std::uint8_t exceptCode);
// A 1x1 checkerboard of ribbing 8 and 9 whose phase swaps every line, from
// the bottom line (which takes `phase`) upward. With `useSetting`, while the
// DoubleRibbing setting is 0, knit 1 stands in for 8 on every second line.
void FillRectAlternate(const LockedCanvas& canvas, const platform::Rect& rect, bool phase,
                       bool variant, bool useSetting);

// Recolours the cell just left of `column` on the line of `row` (counted from
// the bottom) into the transfer code its neighbours call for. Cells off the
// canvas count as empty; nothing happens when the recoloured cell is off it.
void SetEdgeTransferColor(const LockedCanvas& canvas, int row, int column);

}  // namespace velmar
