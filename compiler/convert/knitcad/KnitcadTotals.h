#pragma once

#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

// What the CNT header counts of a program's pages.
namespace compile {

struct KnitcadTotals {
    std::uint32_t carriers = 0;      // in use on the last page
    std::uint32_t evenFirstUse = 0;  // yarn bits of the carriers first used on a page of even index
    std::uint32_t oddFirstUse = 0;   // the same for odd pages

    friend bool operator==(const KnitcadTotals&, const KnitcadTotals&) = default;
};

VEK_EXPORT KnitcadTotals CountKnitcadTotals(const std::vector<KnitcadWorkPage>& pages);

}  // namespace compile
