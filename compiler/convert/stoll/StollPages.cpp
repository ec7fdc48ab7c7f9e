/*
 * Finishes the page being filled by appending a copy to the page list, and carries one pair of
 * densities from one page to a later one.
 */
#include "compiler/convert/stoll/StollPages.h"

namespace compile::stoll {

void StollPages::EmitPage() {
    tagCntDataPage2& emitted = m_pages.emplace_back(m_curPage);
    for (int s = 1; s <= CntMaxSystems; ++s) {
        for (const bool front : {false, true}) {
            if (emitted.GetActionKind(s, front) == 0 && emitted.GetCamCode(s, front) == 0) {
                emitted.SetPatLine(s, front, 0);
            }
        }
    }
    // The mark goes on the stored copy; the current page is cleared and starts without it.
    emitted.SetWord(StollWord::EmitWord, EmittedPageMark);
    m_curPage.ClearPage();
}

void StollPages::SaveDensity(int system, const tagCntDataPage2& page) {
    m_savedFrontDensity = page.GetDensityNo(system, true);
    m_savedBackDensity = page.GetDensityNo(system, false);
}

void StollPages::RestoreDensity(int system, tagCntDataPage2& page) const {
    // One pair serves all systems: a later save for another system replaces it.
    page.SetDensityNo(system, true, m_savedFrontDensity);
    page.SetDensityNo(system, false, m_savedBackDensity);
}

}  // namespace compile::stoll
