#pragma once

#include "flatmachine/canvases/CanvasCells.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace velmar {

// What the function line tells the checks and scans before a compile of
// one pattern row.
struct RowControl {
    // Type 2: the user-micro group that the row's user-micro colours take.
    std::uint8_t microGroup = 0;
    // Type 20: the last row that counts for the checks.
    bool endMark = false;
};

// The knit canvas's cells with the controls of their rows.
struct KnitRows {
    CanvasLookup lookup = CanvasLookup::Missing;
    const QImage* knit = nullptr;      // when lookup is Readable
    std::vector<RowControl> controls;  // one per row of knit
};

// Whether a pass over the rows goes on when they were not read: it does
// when the machine lacks one of the canvases; it does not, after telling the
// user, when a canvas holds no cells that can be read.
bool GoesOnUnread(CanvasLookup lookup);

}  // namespace velmar
