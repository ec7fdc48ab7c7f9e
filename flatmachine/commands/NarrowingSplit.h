#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCanvases.h"
#include "platform/support/Rect.h"

#include <QImage>

#include <cstdint>
#include <vector>

// The narrowing split: each knit row of a selection that holds narrowing
// colours becomes its own row, where the narrowing cells turn into plain
// stitches, and rows inserted above it that carry the transfers. Everything
// above moves up by the rows inserted.
namespace velmar::narrowing {

using SplitCanvases = PatternCanvases;

// The answers of the Narrowing Split dialog.
struct SplitOptions {
    std::vector<std::uint8_t> colours;  // the narrowing colours
    bool separately = true;             // neighbouring narrowing stitches move in rows of their own
    bool keepColours = false;  // the inserted rows keep the colours as drawn, else the table's
};

enum class SplitOutcome {
    Split,           // the rebuilt canvases are in the list
    NothingToSplit,  // nothing in or above the selection needs splitting; the list stays empty
    // Keeping the colours: no row to split, or more rows to insert than
    // there are empty rows above the pattern; the list stays empty.
    NoSplitOrTooManyRows,
    // From the table: more rows to insert than there are rows above the
    // content of the canvases; nothing is to be applied.
    RowsOutOfRange,
    // A canvas is not 8-bit indexed, the canvases differ in size, or a new
    // bitmap cannot be made; nothing is to be applied.
    Unreadable,
};

struct SplitResult {
    SplitOutcome outcome = SplitOutcome::Split;
    // RowsOutOfRange: the rows of the canvases that the split pattern takes.
    int rowsNeeded = 0;
};

// Splits the rows of `selection` (in cells, shrunk to its knit content) in
// the mode the options choose and appends the rebuilt area of the canvases
// that take part: knit, intarsia and jacquard (only those with cells in the
// rows concerned) and the function line, in that order. The list is only
// filled when the outcome is Split.
SplitResult SplitNarrowingRows(const SplitCanvases& canvases, platform::Rect selection,
                               const SplitOptions& options, BitmapList& result);

// The two modes behind it.
SplitResult SplitKeepingColours(const SplitCanvases& canvases, platform::Rect selection,
                                const SplitOptions& options, BitmapList& result);
SplitResult SplitByTable(const SplitCanvases& canvases, platform::Rect selection,
                         const SplitOptions& options, BitmapList& result);

}  // namespace velmar::narrowing
