#pragma once

#include "compiler/convert/knitcad/KnitcadDesign.h"
#include "compiler/convert/knitcad/KnitcadPatPart.h"
#include "compiler/convert/knitcad/KnitcadProgramPass.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

// The CNT part of a converted KnitCAD design: the 580-byte header, the comb
// start pages when there are any, then the program's pages.
namespace compile {

// Brings the program's pages to their final form: the comb-type-1 marks,
// the PAT lines behind the comb rows, the carrier lists' end marks and
// positions shifted by the left margin, the tuck pairs of a system's beds
// and the checksum. Gives the start-page index that the comb-type-1 marks
// leave (only a program that starts carrier 18 has them), 0 when none.
VEK_EXPORT std::uint32_t FinishKnitcadPages(std::vector<KnitcadWorkPage>& pages, int combType,
                                            int systems, KnitcadMargins margins,
                                            bool anyYarn18Start);

struct KnitcadCntSummary {
    int systems = 2;
    KnitcadTotals totals;
    std::uint32_t startPageIndex = 0;
    std::uint32_t firstUsedNeedle = 0;  // from 1, 0 for none
    std::uint32_t lastUsedNeedle = 0;
};

VEK_EXPORT std::vector<std::uint8_t> BuildKnitcadCnt(const KnitcadCntSummary& summary,
                                                     const std::vector<KnitcadWorkPage>& startPages,
                                                     const std::vector<KnitcadWorkPage>& pages);

}  // namespace compile
