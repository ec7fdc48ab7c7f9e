#pragma once

#include "compiler/convert/knitcad/KnitcadRowConverter.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

// The PRM part of a converted KnitCAD design: 64 records of the CNT pages
// that repeat, first and last page from 1 and the count.
namespace compile {

inline constexpr std::size_t KnitcadPrmRecords = 64;

// Finds each repeat range's pages among the main program's pages;
// `pageOffset` counts the pages in front of them. A range whose last page
// is gone is dropped. PrmRangesError for more than 64 ranges or a page
// number beyond 16 bits.
VEK_EXPORT KnitcadStatus BuildKnitcadPrm(const std::vector<KnitcadRepeatRange>& ranges,
                                         const std::vector<KnitcadWorkPage>& pages,
                                         std::uint32_t pageOffset, std::vector<std::uint8_t>& prm);

}  // namespace compile
