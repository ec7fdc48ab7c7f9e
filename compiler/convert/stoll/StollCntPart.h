#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>
#include <vector>

// The CNT part of a converted program: a 580-byte header slot, then the
// 580-byte image of every page.
namespace compile::stoll {

// A program of an odd number of pages ends with a page that only racks to
// the right, so that the machine ends where it started.
VEK_EXPORT void PadToEvenPages(std::vector<tagCntDataPage2>& pages);

// The part for a machine of `systems` knitting systems. The header counts
// the pages, the empty ones and the carriers of systems 1 and 2; on a
// two-system machine systems 1 and 2 change places on the odd pages.
VEK_EXPORT std::vector<std::uint8_t> BuildStollCntPart(std::span<const tagCntDataPage2> pages,
                                                       int systems);

}  // namespace compile::stoll
