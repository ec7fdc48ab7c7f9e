/*
 * Writes needle positions into the pages by carrying one running position per carrier through the
 * list. The entries found by CarrierEntriesOf give its first value, and from then on each End tick
 * met becomes the next Start. Pages therefore have to be visited in list order, and system 1
 * before system 2.
 */
#include "compiler/convert/stoll/CarrierPositionCheck.h"

#include "compiler/convert/stoll/CarrierEntries.h"
#include "compiler/convert/stoll/CarrierMovePages.h"
#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <array>

namespace compile::stoll {

namespace {

constexpr int FirstNeedle = 1;
constexpr int NotIn = -1;

// Overwrites the tick the carrier already has for this system and flag, so that no second one is
// added and no place is used up. A nonzero answer from AddTick means failure; ticks written before
// the throw stay in the pages.
void setOrAddTick(tagCntDataPage2& page, int system, int number, TickFlag flag, int value) {
    const auto needle = static_cast<std::uint16_t>(value);
    const int index = FindTick(page, system, number, flag, nullptr);
    if (index >= 0) {
        SetTickAt(page, static_cast<std::size_t>(index), system, flag, needle, number);
    } else if (AddTick(page, system, number, flag, needle) != 0) {
        throw StollConversionError(
            StollStatus::CntNum,
            u"a page has no room for the needle positions of carrier %1"_qs.arg(number));
    }
}

}  // namespace

void CheckCarrierPositions(std::vector<tagCntDataPage2>& pages, int jacquardWidth) {
    const CarrierEntries entries = CarrierEntriesOf(pages);
    RequireOneEntrySide(entries, StollStatus::OpenFileError);
    std::array<int, StollCarrierCount> positions{};
    for (int c = 0; c < StollCarrierCount; ++c) {
        const std::uint32_t bit = 1U << c;
        positions[static_cast<std::size_t>(c)] = (entries.oddPages & bit) != 0 ? FirstNeedle
                                                 : (entries.evenPages & bit) != 0
                                                     ? jacquardWidth - 1
                                                     : NotIn;
    }
    for (std::size_t index = 0; index < pages.size(); ++index) {
        tagCntDataPage2& page = pages[index];
        // Pages count from 1, so index 0 is an odd page.
        const bool odd = index % 2 == 0;
        for (const int system : {1, 2}) {
            for (int c = 0; c < StollCarrierCount; ++c) {
                const std::uint32_t bit = 1U << c;
                if ((page.GetYarnMask(system) & bit) == 0) {
                    continue;
                }
                const int number = CarrierNumberOf(c);
                int& position = positions[static_cast<std::size_t>(c)];
                // This End has to be written before the lookup below, which reads it back as the
                // carrier's position.
                if ((page.GetDword(StollWord::YarnOutDword) & bit) != 0) {
                    setOrAddTick(page, system, number, TickFlag::End,
                                 odd ? BeyondRightEnd : LeftEnd);
                }
                setOrAddTick(page, system, number, TickFlag::Start, position);
                std::uint16_t end = 0;
                // Without an End tick the carrier keeps its position, and its next Start repeats
                // it.
                if (FindTick(page, system, number, TickFlag::End, &end) >= 0) {
                    position = end;
                }
            }
        }
    }
}

}  // namespace compile::stoll
