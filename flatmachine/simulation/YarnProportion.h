#pragma once

#include "flatmachine/simulation/SimulateKnitLine.h"
#include "flatmachine/simulation/SimulateRecords.h"

#include <functional>
#include <span>
#include <vector>

namespace velmar {

// Each carrier's share of the yarn the lines used: its loops weighed as
// circles (a loop on both beds as a whole one, any other as a circle less
// one) plus the needles between its start and end points. One row per
// carrier that has both points in some line, in carrier order; none when
// less than one unit of yarn was counted. Lines left out of the statistics
// do not count. `colorNo` gives carrier k's (1..8) yarn colour number.
std::vector<tagYarnProportion> CountYarnProportion(std::span<const tagSimulateKnitLine> lines,
                                                   const std::function<int(int carrier)>& colorNo);

}  // namespace velmar
