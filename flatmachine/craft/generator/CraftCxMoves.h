#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "platform/geometry/Rect.h"

#include <QPoint>

#include <cstdint>

namespace velmar {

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

}  // namespace velmar
