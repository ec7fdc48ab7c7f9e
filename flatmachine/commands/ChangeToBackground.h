#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCanvases.h"

// Change To Background: the pattern turned over, so that what was knitted
// on the front bed is knitted on the back bed.
namespace velmar {

// Mirrors every row of the knit, intarsia and jacquard canvases from the
// used area's top down to their data rectangles' bottom, left to right over
// columns 0 to the used area's right (one column more when that still lies
// inside all three data rectangles). Knit codes become their other bed's
// (101 to 104 by their own pairs on rows inserted by a narrowing split),
// but on the rows that a long (1,3) run keeps; jacquard colours move
// between their two forms on weave-mode rows; the function-line items that
// name a bed, a side or a direction swap to match ((17,6) only outside the
// brand mode). Appends the knit canvas, the function line from the used
// area's top, and the intarsia and jacquard canvases that have cells in the
// used area, and answers true; false, appending nothing, when the canvases
// cannot be read, the knit canvas has no cell in use or a bitmap cannot be
// made.
bool TurnToBackground(const PatternCanvases& canvases, const PatternDataRects& data, bool brandMode,
                      BitmapList& result);

}  // namespace velmar
