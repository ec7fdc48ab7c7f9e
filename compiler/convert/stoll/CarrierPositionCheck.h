#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "platform/support/Export.h"

#include <vector>

// Where every carrier of systems 1 and 2 starts and ends on each page,
// followed through the pages: a carrier starts where it ended on the page
// before, at needle 1 when it first comes in on an odd page and at the last
// needle of the jacquard width on an even one; on the page that takes it out
// it ends beyond the side the page runs to.
namespace compile::stoll {

// Rewrites or adds each carrier's start and, on the page that takes it out,
// its end. Throws when a carrier comes in on both odd and even pages, or a
// page has no room for a position.
VEK_EXPORT void CheckCarrierPositions(std::vector<tagCntDataPage2>& pages, int jacquardWidth);

}  // namespace compile::stoll
