#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCanvases.h"

// 1x1 Conversion: a pattern drawn for every needle becomes one for every
// other needle. Each column of the used area becomes a pair of columns, the
// cell on the left and, as a rule, an empty cell on the right.
namespace velmar {

enum class ConversionOutcome {
    Converted,   // the converted canvases are in the list
    EmptyKnit,   // the knit canvas has no cell in use; nothing to apply
    TooWide,     // the doubled area does not fit the knit data rectangle; nothing to apply
    Unreadable,  // a canvas is not 8-bit indexed, the canvases differ in size, or a
                 // bitmap cannot be made; nothing to apply
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Converted;
    // TooWide: the columns of the knit data rectangle the doubled area takes.
    int columnsNeeded = 0;
};

// Doubles the columns of the used area of the three pattern canvases: the
// knit cells through the 1x1 colour table, the top three rows of each run of
// (1,3) rows above the end mark cell for cell, later rows of the run with
// their 254 cells left of those rows' cells as (0, 254), user-micro cells of
// rows without a user-micro group twice. On the knit rows, (8,2) and, in a
// run from its fourth row on, (1,5) and (1,6) are doubled on the function
// line. Appends the knit canvas, the function line when a value was
// doubled, and the intarsia and jacquard canvases that have cells in the
// used area, each from its data rectangle's left to the used area's right
// plus its width and from the used area's top to its data rectangle's
// bottom. The list is only filled when the outcome is Converted.
ConversionResult ConvertOneByOne(const PatternCanvases& canvases, const PatternDataRects& data,
                                 BitmapList& result);

}  // namespace velmar
