#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "platform/geometry/Rect.h"

#include <QPoint>

namespace velmar {

// Moves the cells of `source` (lines and columns, right and bottom outside)
// so that its top-left corner lands on `destination`, in place. With `clear`
// the cells it leaves become 0, except, with `keepHigh`, those above 200.
// Cells off the canvas are neither read nor written.
void MoveRect(const LockedCanvas& canvas, const platform::Rect& source, QPoint destination,
              bool clear, bool keepHigh);

}  // namespace velmar
