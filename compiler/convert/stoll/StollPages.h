#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pages a conversion builds: the page being filled, the pages finished
// so far, and the densities a system statement saves for the next row.
namespace compile::stoll {

// The machine numbers the pages of a program in 16 bits.
inline constexpr std::size_t MaxStollPages = 0xFFFF;

class VEK_EXPORT StollPages {
public:
    tagCntDataPage2& CurPage() { return m_curPage; }
    const tagCntDataPage2& CurPage() const { return m_curPage; }
    std::vector<tagCntDataPage2>& Pages() { return m_pages; }
    const std::vector<tagCntDataPage2>& Pages() const { return m_pages; }

    // Appends a copy of the current page, in which a slot that neither acts
    // nor has a cam code reads no pattern line, and clears the current page.
    void EmitPage();

    // Keeps the front and back densities of `system` on `page`, and puts
    // the kept ones back.
    void SaveDensity(int system, const tagCntDataPage2& page);
    void RestoreDensity(int system, tagCntDataPage2& page) const;

private:
    tagCntDataPage2 m_curPage;
    std::vector<tagCntDataPage2> m_pages;
    std::uint16_t m_savedFrontDensity = 0;
    std::uint16_t m_savedBackDensity = 0;
};

}  // namespace compile::stoll
