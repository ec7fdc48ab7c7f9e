#pragma once

#include "flatmachine/commands/NarrowingSplit.h"
#include "flatmachine/commands/RebuiltArea.h"

#include <array>

// What both modes of the narrowing split share: the chosen colours and the
// marks of inserted rows.
namespace velmar::narrowing {

// One flag per colour code.
using ColourSet = std::array<bool, 256>;
ColourSet ChosenColours(const std::vector<std::uint8_t>& colours);

// Function-line row `y` as an inserted row: the inserted-row mark set, the
// carrier, weave-mode and knit-setting items cleared, and with
// `clearSeparately` the separately-transition item too.
void MarkInsertedRow(QImage& funcLine, int y, bool clearSeparately);

}  // namespace velmar::narrowing
