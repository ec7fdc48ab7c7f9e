#pragma once

#include "compiler/convert/knitcad/KnitcadDesign.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

// The PAT part of a converted KnitCAD design: a header row, the comb start
// rows when there are any, then one row per design row, 4 bits a needle,
// with blank needles left and right of the pattern where the pages' offsets
// reach.
namespace compile {

struct KnitcadMargins {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
};

// The even margins that the pages' front and back offsets need.
VEK_EXPORT KnitcadMargins KnitcadMarginsOf(const std::vector<KnitcadWorkPage>& pages);

// The 4-bit PAT code of a design value.
VEK_EXPORT std::uint8_t KnitcadPatCode(std::uint8_t value);

// Builds the PAT part, with the 12 comb start rows when `combRows`.
// PatBodyError when a row cannot hold the header or the rows do not fit its
// 16-bit count, CombPatError when the design has no span for the comb rows.
VEK_EXPORT KnitcadStatus BuildKnitcadPat(const KnitcadDesign& design, KnitcadMargins margins,
                                         bool combRows, std::vector<std::uint8_t>& pat);

}  // namespace compile
