#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

// Which carriers each page brings in and takes out, worked out over the
// whole program once it is interpreted: a carrier comes in on the first
// page whose systems 1 and 2 knit with it and goes out on the last.
namespace compile::stoll {

// Drops the carriers of `mask` (bit c for carrier index c) from every page:
// from each system's carriers and needle positions, and from the carriers
// brought in and taken out.
VEK_EXPORT void ApplyYarnMask(std::vector<tagCntDataPage2>& pages, std::uint32_t mask);

// The pages with their carriers brought in marked. A carrier that the
// program gives an action of its own before it is in comes off system 1 on
// that page.
VEK_EXPORT std::vector<tagCntDataPage2> MarkCarriersIn(const std::vector<tagCntDataPage2>& pages);

// Marks every carrier out on the last page that knits with it, and the
// carrier flags of the last such page at an even and at an odd position.
VEK_EXPORT void MarkCarriersOut(std::vector<tagCntDataPage2>& pages);

}  // namespace compile::stoll
