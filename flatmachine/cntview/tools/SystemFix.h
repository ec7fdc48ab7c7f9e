#pragma once

#include "cntformat/CntRecords.h"

#include <array>

// Fixing the used systems of a row onto chosen system positions, as the
// Fixed command of the machine-file page does over a range of rows.
namespace velmar {

// The positions the user fixed, from the left: "Left System" first.
using FixedFlags = std::array<bool, cntfile::tagPellokCntPage::SystemCount>;

// The position (from 1, counted from the left) of the `count`-th set flag,
// searched from the left, or with `reverse` from the right; 0 when fewer
// flags are set.
int GetFixedSlot(int count, bool reverse, const FixedFlags& flags);

// Moves the used systems of `row`, the row numbered `rowNumber` (from 1),
// on a machine of `systems` systems onto the fixed positions in the order
// the carriage meets them; the other systems fill the places left, lowest
// first. A row with no used system, or with more than there are fixed
// positions, stays as it is: false then.
bool FixRowSystems(cntfile::tagPellokCntPage& row, int rowNumber, int systems,
                   const FixedFlags& flags);

}  // namespace velmar
