#pragma once

#include "compiler/convert/knitcad/KnitcadDesign.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <vector>

// The start sequence of the comb type "System": 12 PAT rows and 26 CNT
// pages in front of the pattern.
namespace compile {

inline constexpr std::size_t KnitcadCombPatRows = 12;
inline constexpr std::size_t KnitcadCombPages = 26;

// The value of needle n (from the design's first used needle, 0 on) in comb
// PAT row j (0 to 11).
VEK_EXPORT std::uint8_t KnitcadCombPatValue(std::size_t row, std::size_t needle);

// Whether the design's first row has the span the comb rows cover: first
// used needle left of the last, within the pattern width.
VEK_EXPORT bool KnitcadCombFits(const KnitcadDesign& design);

// The 26 start pages, from the fixed templates; the last two depend on how
// the design's first row begins.
VEK_EXPORT std::vector<KnitcadWorkPage> KnitcadCombStartPages(const KnitcadDesign& design);

}  // namespace compile
