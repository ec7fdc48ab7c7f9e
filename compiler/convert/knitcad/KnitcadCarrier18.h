#pragma once

#include "compiler/convert/knitcad/KnitcadDesign.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <optional>

// Carrier 18 on a machine that may lack it: dropped from a page, or replaced
// by another carrier with an extra pass that brings it down.
namespace compile {

// Takes carrier 18 from every system that carries it: from its yarn mask,
// the union words and its carrier-list entries; a system left without
// carriers does nothing on the page.
VEK_EXPORT void DropCarrier18(KnitcadWorkPage& page);

// Replaces a parked carrier 18 by carrier `carrier` (1 to 8). Carrier 18's
// end entries move to the end of the one needle range of the page's first
// PAT line, and `insert` receives the pass in front of the page that takes
// the carrier down. YarnStopError when that line has any but one range. A
// page that parks no carrier 18 stays as it is.
VEK_EXPORT KnitcadStatus ReplaceParkedCarrier18(KnitcadWorkPage& page, int carrier,
                                                const KnitcadDesign& design,
                                                bool wholeRowWithoutMarkers,
                                                std::optional<KnitcadWorkPage>& insert);

}  // namespace compile
