#pragma once

#include "platform/support/Rect.h"

namespace velmar {

// A float-line area's rectangle between a view, which counts rows from the
// top, and the record, which counts them from the bottom of the canvas
// `height` rows high unless the machine's origin is at the top (then rows
// stay as they are). Columns stay; the conversion is its own inverse.
platform::Rect FlipAreaRows(const platform::Rect& area, int height, bool originIsTop);

}  // namespace velmar
