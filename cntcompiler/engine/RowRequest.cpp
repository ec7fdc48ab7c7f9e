/*
 * Both functions build a fresh default object, copy in the few fields that outlive a pass or a
 * page, and assign it back over the old one, so a field added to either struct is cleared unless
 * it is carried over here.
 */
#include "cntcompiler/engine/RowRequest.h"

namespace pellok {

void NextRowRequest(tagCntRowRequest& request, int currentRow, int hiddenRows) {
    tagCntRowRequest fresh;
    for (std::size_t s = 0; s < fresh.systems.size(); ++s) {
        auto& entry = fresh.systems[s];
        if (s < 3) {
            // A currentRow of 3 with hiddenRows of 5 gives -2, which is stored as 0.
            entry.shownRow = SaturatedWord(currentRow - hiddenRows);
            entry.sourceRow = SaturatedWord(currentRow);
        } else {
            entry.shownRow = request.systems[s].shownRow;
            entry.sourceRow = request.systems[s].sourceRow;
        }
    }
    fresh.yarnStops = request.yarnStops;
    request = fresh;
}

void ResetPageImage(cntfile::tagPellokCntPage& page) {
    cntfile::tagPellokCntPage fresh;
    fresh.patternArrange = page.patternArrange;
    fresh.funcLine8Item4 = page.funcLine8Item4;
    fresh.funcLine8Item5 = page.funcLine8Item5;
    fresh.funcLine21Item1 = page.funcLine21Item1;
    fresh.stitch[1] = page.stitch[1];
    fresh.intarsia = PassMarkNone;
    fresh.bothBedsMark = PassMarkNone;
    fresh.funcLine18Item1 = 1;
    page = fresh;
}

}  // namespace pellok
