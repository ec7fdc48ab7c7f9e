/*
 * Lays out the pages as one block of bytes, with the header in slot 0 and page n in slot n, all
 * slots of equal size. The header is worked out from the pages as they are passed in, before
 * systems change places. Padding is a separate step that has to come first, since the last-page
 * mark and the counts follow from the list given.
 */
#include "compiler/convert/stoll/StollCntPart.h"

#include "compiler/cnt/CntFileHeader.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <algorithm>
#include <bit>

namespace compile::stoll {

namespace {

constexpr std::uint32_t StollHeaderVersion = 0x01010109;
constexpr std::uint32_t StollHeaderWord10 = 2;
constexpr std::uint16_t PageWithTicks = 2;
constexpr int SwappedSystems = 2;

tagCntFileHeader headerOf(std::span<const tagCntDataPage2> pages, int systems) {
    std::uint32_t carriers = 0;
    std::uint32_t emptyPages = 0;
    for (const tagCntDataPage2& page : pages) {
        carriers |= page.YarnCarriers();
        emptyPages += page.IsPageEmpty() ? 1U : 0U;
    }
    // Leaves the sixteen carrier bits, so that the shift below yields just the upper eight.
    // Carriers 1, 2 and 11 give 0x0103: a count of 3, then 3 and 1 for the halves.
    carriers &= 0xFFFF;
    tagCntFileHeader header;
    header.Init();
    header[1] = StollHeaderVersion;
    header[2] = static_cast<std::uint32_t>(systems);
    header[3] = static_cast<std::uint32_t>(pages.size());
    header[4] = emptyPages;
    header[5] = static_cast<std::uint32_t>(std::popcount(carriers));
    header[6] = carriers & 0xFF;
    header[7] = carriers >> 8;
    header[10] = StollHeaderWord10;
    return header;
}

}  // namespace

void PadToEvenPages(std::vector<tagCntDataPage2>& pages) {
    if (pages.size() % 2 == 1) {
        pages.emplace_back().SetWord(StollWord::Racking, RackingRight);
    }
}

std::vector<std::uint8_t> BuildStollCntPart(std::span<const tagCntDataPage2> pages, int systems) {
    std::vector<std::uint8_t> part((pages.size() + 1) * CntPageBytes, 0);
    headerOf(pages, systems).WriteTo(part);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // A copy, because the swap and the two words set below belong to the output and the
        // caller's pages stay as they are.
        tagCntDataPage2 page = pages[index];
        const std::size_t place = index + 1;
        if (systems == SwappedSystems && place % 2 == 1) {
            page.SwapSystems12();
        }
        page.SetWord(StollWord::TickFlag, CountTicks(page) > 0 ? PageWithTicks : 0);
        page.SetWord(StollWord::LastPage, place == pages.size() ? 1 : 0);
        // Place 1 starts one slot in, right behind the header.
        std::copy(page.image().begin(), page.image().end(),
                  part.begin() + static_cast<std::ptrdiff_t>(place * CntPageBytes));
    }
    return part;
}

}  // namespace compile::stoll
