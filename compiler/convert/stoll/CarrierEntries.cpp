/*
 * Collects the carriers brought in on odd and on even pages as bit masks, and refuses a carrier
 * found in both.
 */
#include "compiler/convert/stoll/CarrierEntries.h"

#include "compiler/convert/stoll/StollCarrierNumbers.h"

namespace compile::stoll {

CarrierEntries CarrierEntriesOf(std::span<const tagCntDataPage2> pages) {
    CarrierEntries entries;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Index 0 is page 1, so even indices are the odd pages.
        std::uint32_t& side = index % 2 == 0 ? entries.oddPages : entries.evenPages;
        side |= pages[index].GetDword(StollWord::YarnInDword);
    }
    return entries;
}

void RequireOneEntrySide(const CarrierEntries& entries, StollStatus failure) {
    const std::uint32_t both = entries.oddPages & entries.evenPages;
    // The exception names the carrier with the lowest index.
    for (int c = 0; c < StollCarrierCount; ++c) {
        if ((both & (1U << c)) != 0) {
            throw StollConversionError(
                failure,
                u"carrier %1 is brought in on both odd and even pages"_qs.arg(CarrierNumberOf(c)));
        }
    }
}

}  // namespace compile::stoll
