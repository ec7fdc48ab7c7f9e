#pragma once

#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// The yarn log of a conversion: each CNT page's direction and carrier moves
// as text, one block a page.
namespace compile {

// `firstPageNumber` is the number that the first page shows.
VEK_EXPORT QByteArray KnitcadYarnLog(const std::vector<KnitcadWorkPage>& pages,
                                     std::uint32_t firstPageNumber);

}  // namespace compile
