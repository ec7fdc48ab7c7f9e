#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "platform/support/Rect.h"

#include <QPoint>

#include <cstdint>

namespace velmar {

class CraftCxRun;

// Moves the cells of `source` (lines and columns, right and bottom outside)
// so that its top-left corner lands on `destination`, in place. With `clear`
// the cells it leaves become 0, except, with `keepHigh`, those above 200.
// Callers pass a rectangle on the canvas (checked in debug builds); the part
// of the rectangle or of its destination that lies off the canvas is neither
// read nor written.
void MoveRect(const LockedCanvas& canvas, const platform::Rect& source, QPoint destination,
              bool clear, bool keepHigh);

// Every drawn (non-zero) cell of the rectangle takes `code`.
void RecolorRect(const LockedCanvas& canvas, const platform::Rect& rect, std::uint8_t code);

// The cells of `block` go `up` lines higher (lower when negative) in the
// knit, intarsia and jacquard canvases, clearing what they leave; the
// function line stays, so that the rows keep their carriers and sections.
void LiftPatternCells(const CraftCxRun& run, const platform::Rect& block, int up);

// The canvases a lift moves besides the function line.
enum class LiftedCanvases { Patterns, KnitOnly };

// The cells of `block` go `up` lines higher in the knit, intarsia and
// jacquard canvases (or the knit canvas only), and its lines across the whole
// function line, clearing what they leave (function-line values above 200
// stay).
void LiftBlock(const CraftCxRun& run, const platform::Rect& block, int up,
               LiftedCanvases canvases = LiftedCanvases::Patterns);

}  // namespace velmar
