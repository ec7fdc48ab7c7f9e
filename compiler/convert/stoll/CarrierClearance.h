#pragma once

#include "compiler/convert/stoll/CarrierMovePages.h"
#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "platform/support/Export.h"

#include <array>
#include <span>
#include <vector>

// How far an idle carrier should move before the pages ahead of it: to the
// start of its next use, or beyond the rows knitted until then where they
// reach further. Worked out once for every carrier and page, so that each
// question is answered without walking the pages again.
namespace compile::stoll {

class VEK_EXPORT CarrierClearance {
public:
    CarrierClearance(std::span<const tagCntDataPage2> pages, const JacquardMap& map);

    // The signed needle distance from `carrier`'s position, for the pages
    // from `firstPage` (1-based) on: a carrier at the left looks for the
    // leftmost needle (8000 at the most), one at the right for the
    // rightmost (0 at the least). 0 when no page from there uses it.
    int GetCarrierClearance(int firstPage, const tagYarnPos& carrier) const;

private:
    // By carrier index and page: the leftmost and rightmost needle of the
    // rows from the page up to the carrier's next start and of that start.
    struct Reach {
        int leftmost = 0;
        int rightmost = 0;
        bool used = false;  // a page from here on starts the carrier
    };

    std::array<std::vector<Reach>, StollCarrierCount> m_reach;
};

}  // namespace compile::stoll
