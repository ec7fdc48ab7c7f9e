/*
 * Goes through the pages in order and remembers the yarn bits seen so far, so that each bit enters
 * evenFirstUse or oddFirstUse just once, by the index of its first page.
 */
#include "compiler/convert/knitcad/KnitcadTotals.h"

#include <bit>

namespace compile {

KnitcadTotals CountKnitcadTotals(const std::vector<KnitcadWorkPage>& pages) {
    KnitcadTotals totals;
    std::uint32_t used = 0;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const std::uint32_t yarns = pages[k].AllYarns();
        std::uint32_t& firstUse = k % 2 == 0 ? totals.evenFirstUse : totals.oddFirstUse;
        firstUse |= yarns & ~used;
        used |= yarns;
    }
    // An empty list has no last page to read, so it counts 0 carriers.
    totals.carriers =
        pages.empty() ? 0 : static_cast<std::uint32_t>(std::popcount(pages.back().AllYarns()));
    return totals;
}

}  // namespace compile
