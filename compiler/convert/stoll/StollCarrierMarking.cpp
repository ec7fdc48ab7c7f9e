/*
 * Works out over the whole list of pages where carriers come in and go out, using one bit per
 * carrier index. The mask is applied first, so that dropped carriers are not marked at all.
 * MarkCarriersIn then walks forward over copies of the pages and records the first use of a
 * carrier; MarkCarriersOut walks backward and depends on those records, since it only takes out
 * what some page brought in.
 */
#include "compiler/convert/stoll/StollCarrierMarking.h"

#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <array>
#include <bitset>

namespace compile::stoll {

namespace {

using CarrierSet = std::bitset<StollCarrierCount>;

constexpr std::uint32_t bitOf(int index) {
    return 1U << index;
}

// The carrier flags of the last page out at an even and at an odd place.
struct OutFlags {
    std::uint16_t flags1;
    std::uint16_t flags2;
};
constexpr OutFlags EvenPlaceFlags{0x04, 0x01};
constexpr OutFlags OddPlaceFlags{0x40, 0x04};

void clearCarrierWords(tagCntDataPage2& page) {
    page.SetDword(StollWord::YarnInDword, 0);
    page.SetDword(StollWord::YarnOutDword, 0);
    page.SetWord(StollWord::YarnFlags1, 0);
    page.SetWord(StollWord::YarnFlags2, 0);
}

}  // namespace

void ApplyYarnMask(std::vector<tagCntDataPage2>& pages, std::uint32_t mask) {
    if (mask == 0) {
        return;
    }
    for (tagCntDataPage2& page : pages) {
        for (int s = 1; s <= CntMaxSystems; ++s) {
            // The needle positions are stored apart from the system's carrier mask, so both have
            // to be cleared for the carrier to be gone.
            page.SetYarnMask(s, page.GetYarnMask(s) & ~mask);
            for (int c = 0; c < StollCarrierCount; ++c) {
                if ((mask & bitOf(c)) != 0) {
                    RemoveTicks(page, s, c);
                }
            }
        }
        for (const std::size_t dword : {StollWord::YarnInDword, StollWord::YarnOutDword}) {
            page.SetDword(dword, page.GetDword(dword) & ~mask);
        }
    }
}

std::vector<tagCntDataPage2> MarkCarriersIn(const std::vector<tagCntDataPage2>& pages) {
    std::vector<tagCntDataPage2> marked;
    marked.reserve(pages.size());
    CarrierSet broughtIn;
    for (const tagCntDataPage2& source : pages) {
        tagCntDataPage2& page = marked.emplace_back(source);
        // Read before clearCarrierWords, which zeroes this dword. Until then it holds the actions
        // the program itself gave; afterwards the dword is free for MarkCarriersOut.
        const std::uint32_t out = page.GetDword(StollWord::YarnOutDword);
        std::uint32_t use = page.YarnCarriers();
        clearCarrierWords(page);
        for (int c = 0; c < StollCarrierCount; ++c) {
            const std::uint32_t bit = bitOf(c);
            if (broughtIn[static_cast<std::size_t>(c)]) {
                continue;
            }
            // The carrier is not entered in `broughtIn` here, so a later page that knits with it
            // can still bring it in.
            if ((out & bit) != 0) {
                use = page.GetYarnMask(1);
                page.SetYarnMask(1, use & ~bit);
            } else if ((use & bit) != 0) {
                page.SetDword(StollWord::YarnInDword, page.GetDword(StollWord::YarnInDword) | bit);
                broughtIn.set(static_cast<std::size_t>(c));
            }
        }
    }
    return marked;
}

void MarkCarriersOut(std::vector<tagCntDataPage2>& pages) {
    CarrierSet stillIn;
    for (const tagCntDataPage2& page : pages) {
        // The set takes the low 16 bits of the dword, one for each carrier index.
        stillIn |= CarrierSet(page.GetDword(StollWord::YarnInDword));
    }
    std::array<bool, 2> flagged{};  // by place: even, odd
    // Places count from 1, which lets the unsigned counter stop before 0 and skips the loop for an
    // empty list. Going backward, the first page found with a carrier is its last use.
    for (std::size_t place = pages.size(); place >= 1; --place) {
        tagCntDataPage2& page = pages[place - 1];
        std::uint32_t out = 0;
        for (int c = 0; c < StollCarrierCount; ++c) {
            const auto index = static_cast<std::size_t>(c);
            if ((page.YarnCarriers() & bitOf(c)) != 0 && stillIn[index]) {
                // Taking the carrier out of the set keeps earlier pages from marking it again:
                // with uses at places 2, 5 and 8, only place 8 takes it out.
                stillIn.reset(index);
                out |= bitOf(c);
            }
        }
        const bool odd = place % 2 == 1;
        // With carriers going out at places 8, 6 and 5, place 8 gets the even flags and 5 the odd
        // ones; place 6 gets none because an even place is already flagged.
        if (out != 0 && !flagged[odd ? 1 : 0]) {
            const OutFlags& flags = odd ? OddPlaceFlags : EvenPlaceFlags;
            page.SetWord(StollWord::YarnFlags1, flags.flags1);
            page.SetWord(StollWord::YarnFlags2, flags.flags2);
            flagged[odd ? 1 : 0] = true;
        }
        // Written on every page, also with 0, so nothing from before remains in the dword.
        page.SetDword(StollWord::YarnOutDword, out);
    }
}

}  // namespace compile::stoll
