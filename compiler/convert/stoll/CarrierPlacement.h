#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/StollStatus.h"
#include "platform/support/Export.h"

#include <vector>

// Placing the idle carriers of a converted program: the pages are walked in
// order, following where each carrier rests and on which side, and move
// pages are put in before and after a page wherever an idle carrier would
// lie in the way of the rows to come or far from its next use. A carrier
// that ended its last row inside the fabric, as the needle-loop model sees
// it, stays where it is.
namespace compile::stoll {

// Answers the pages with the move pages and empty pages put in. Throws,
// leaving `pages` as they were, when a carrier is brought in on both odd and
// even pages, knits a page without a needle position where it ends, a move
// page has no room for its positions, or the pages grow past MaxStollPages.
// Carriers that stop inside the fabric are logged when
// `diagnostics.carrierLogPath` is set.
VEK_EXPORT void PlaceYarnCarriers(std::vector<tagCntDataPage2>& pages, const JacquardMap& map,
                                  const StollDiagnostics& diagnostics);

}  // namespace compile::stoll
