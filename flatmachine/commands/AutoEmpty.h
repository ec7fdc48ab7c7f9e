#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCanvases.h"

// Auto Compress Empty: the empty rows at the bottom of the pattern, up to
// the row just above its end mark, are dropped and the rows above them move
// down.
namespace velmar {

// Rebuilds the area of the canvases' content down to the bottom row: every
// row from the row just above the lowest end mark (20,1) down to the bottom
// in which neither the knit, intarsia nor jacquard canvas has a cell within
// the area's columns and the function line no value from 1 to 200 is
// dropped, the kept rows close up at the bottom and empty rows fill the top.
// Appends the knit, intarsia and jacquard area (the latter two only when
// they have content) and the function line's rows of the area, and answers
// true; false, appending nothing, when the canvases cannot be read, have no
// content or no end mark, no row is dropped or a bitmap cannot be made.
bool CompressEmptyRows(const PatternCanvases& canvases, BitmapList& result);

}  // namespace velmar
