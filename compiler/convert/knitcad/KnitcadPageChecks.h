#pragma once

#include "compiler/convert/knitcad/KnitcadCarriers.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadTotals.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <vector>

// Passes over a program's finished pages: their direction alternates with
// the page index, right on even pages, left on odd ones.
namespace compile {

// Removes empty pages (systems 1 and 2 carry, select and cam nothing) in
// pairs, so the pages behind keep their direction: the first empty page of
// a run stays until the next empty page takes it away with it.
VEK_EXPORT void RemoveEmptyPagePairs(std::vector<KnitcadWorkPage>& pages);

// Checks that each carrier moves with its page, from where it stood before,
// carrier 18 excepted (only the first 10 entries of a list are looked at);
// with `firstUseToo` also that no carrier first used moving one way ends
// beyond where the carriers moving the other way stopped. YarnStopError
// otherwise, also for a start entry without its end.
VEK_EXPORT KnitcadStatus CheckCarrierDirections(const std::vector<KnitcadWorkPage>& pages,
                                                const KnitcadCarrierPositions& start,
                                                const KnitcadTotals& totals, bool firstUseToo);

}  // namespace compile
