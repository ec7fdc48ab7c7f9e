/*
 * Works on the finished page list, where a page's index alone gives its direction. One pass drops
 * empty pages two at a time so that the remaining indexes keep their parity. The other follows
 * each carrier from its start position through the pages and compares every move with the page's
 * direction.
 */
#include "compiler/convert/knitcad/KnitcadPageChecks.h"

#include <algorithm>
#include <optional>

namespace compile {

namespace {

constexpr std::size_t CheckedEntries = 10;
constexpr int LowCarrierCodes = 8;

}  // namespace

void RemoveEmptyPagePairs(std::vector<KnitcadWorkPage>& pages) {
    std::vector<KnitcadWorkPage> kept;
    kept.reserve(pages.size());
    bool pending = false;
    for (KnitcadWorkPage& page : pages) {
        if (page.Knits()) {
            pending = false;
            kept.push_back(std::move(page));
        } else if (pending) {
            // While pending is set, the last kept page is the waiting empty one, because a
            // knitting page clears the flag. Knit, empty, empty, empty, knit thus becomes knit,
            // empty, knit.
            kept.pop_back();
            pending = false;
        } else {
            pending = true;
            kept.push_back(std::move(page));
        }
    }
    pages = std::move(kept);
}

KnitcadStatus CheckCarrierDirections(const std::vector<KnitcadWorkPage>& pages,
                                     const KnitcadCarrierPositions& start,
                                     const KnitcadTotals& totals, bool firstUseToo) {
    KnitcadCarrierPositions last = start;
    // Each bound starts at the opposite end of the row, so that stops can only move it inwards.
    std::uint16_t rightmostEven = KnitcadRowLeftEnd;
    std::uint16_t leftmostOdd = KnitcadRowRightEnd;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const bool right = k % 2 == 0;
        const std::vector<tagIntarsiaTick> entries = pages[k].Entries();
        for (std::size_t e = 0; e < std::min(entries.size(), CheckedEntries); ++e) {
            if (!KnitcadEntry::IsStart(entries[e].Code)) {
                continue;
            }
            // The whole list is passed on, not just its first ten entries.
            const std::optional<tagIntarsiaTick> end = KnitcadEndEntryOf(entries, e);
            if (!end) {
                return KnitcadStatus::YarnStopError;
            }
            const int code = KnitcadEntry::CarrierCodeOf(entries[e].Code);
            const std::uint16_t from = entries[e].Needle;
            // On a right-moving page a carrier last at 20 may start at 25 and end at 60, but one
            // last at 30 may not start at 25. Equal needles pass.
            const bool along = right ? last[code] <= from && from <= end->Needle
                                     : last[code] >= from && from >= end->Needle;
            if (!along && code != KnitcadCarrier18Code) {
                return KnitcadStatus::YarnStopError;
            }
            // Carrier 18 is tracked as well, although its direction is not enforced.
            last[code] = end->Needle;
            if (right) {
                rightmostEven = std::max(rightmostEven, end->Needle);
            } else {
                leftmostOdd = std::min(leftmostOdd, end->Needle);
            }
        }
    }
    // The two bounds are complete only after all pages, so this test cannot join the loop above.
    if (!firstUseToo) {
        return KnitcadStatus::Converted;
    }
    for (int code = 0; code < LowCarrierCodes; ++code) {
        const std::uint32_t bit = KnitcadCarrierBit(code);
        if (((totals.evenFirstUse & bit) != 0 && last[code] > leftmostOdd) ||
            ((totals.oddFirstUse & bit) != 0 && last[code + LowCarrierCodes] < rightmostEven)) {
            return KnitcadStatus::YarnStopError;
        }
    }
    return KnitcadStatus::Converted;
}

}  // namespace compile
