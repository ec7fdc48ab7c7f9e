/*
 * Keeps a list of carrier needle positions inside the words of a page, as code and value pairs
 * spread over three stretches. GetStollTick and SetStollTick turn an entry index into its words,
 * and the list functions go through these two, so the layout is known in one place. Adding,
 * searching and counting stop at the first entry that ends the list. Carriers are given by number
 * and packed as an index, except in RemoveTicks, which takes the index itself.
 */
#include "compiler/convert/stoll/StollTicks.h"

#include "compiler/cnt/CntDataPage.h"
#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollStatus.h"

#include <array>
#include <optional>

namespace compile::stoll {

namespace {

// The list lies in three stretches of the image: its first word and the
// first entry it holds.
struct TickStretch {
    std::size_t firstWord;
    std::size_t firstEntry;
};
// An entry takes two words: entries 0-19 fill words 85-124, entries 20-31 words 146-169, and
// entries 32-63 words 170-233. The stretches must stay in ascending order of first entry for
// tickWord.
constexpr std::array<TickStretch, 3> TickStretches = {{{85, 0}, {146, 20}, {170, 32}}};

constexpr std::uint16_t ValidTick = 0x8000;

// The last stretch that begins at or before the index wins. Entry 21 lies in the second one: 146 +
// 2 * (21 - 20) = 148. The callers check the index first.
std::size_t tickWord(std::size_t index) {
    const TickStretch* stretch = &TickStretches.front();
    for (const TickStretch& next : TickStretches) {
        if (index >= next.firstEntry) {
            stretch = &next;
        }
    }
    return stretch->firstWord + 2 * (index - stretch->firstEntry);
}

// Packs the code of a valid entry: system 2, the start flag and carrier index 3 give 0x8000 |
// 0x0100 | 0x4000 | 3 = 0xC103. Bit 15 is clear in both 0 and the end mark, so a code made here
// can never end the list.
std::optional<std::uint16_t> tickCode(int system, int number, TickFlag flag) {
    const std::optional<int> carrier = CarrierIndexOf(number);
    if (!carrier || !IsCntSystem(system)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(ValidTick | (system - 1) << TickSystemShift |
                                      static_cast<std::uint16_t>(flag) | *carrier);
}

// The first valid entry before the end of the list of carrier `number` with
// `flag`, in `system` or in any.
int findCarrierTick(const tagCntDataPage2& page, std::optional<int> system, int number,
                    TickFlag flag, std::uint16_t* value) {
    const std::optional<int> carrier = CarrierIndexOf(number);
    if (!carrier) {
        return -1;
    }
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        if (tick.EndsList()) {
            break;
        }
        // An entry that is neither valid nor an end is passed over, and the search goes on behind
        // it. `value` stays untouched when nothing matches.
        if (tick.IsValid() && tick.CarrierIndex() == *carrier && tick.Flag() == flag &&
            (!system || tick.System() == *system)) {
            if (value != nullptr) {
                *value = tick.Value;
            }
            return static_cast<int>(index);
        }
    }
    return -1;
}

}  // namespace

tagStollTick GetStollTick(const tagCntDataPage2& page, std::size_t index) {
    if (index >= StollTickCount) {
        return {};
    }
    const std::size_t word = tickWord(index);
    return {.Code = page.GetWord(word), .Value = page.GetWord(word + 1)};
}

void SetStollTick(tagCntDataPage2& page, std::size_t index, tagStollTick tick) {
    if (index >= StollTickCount) {
        return;
    }
    const std::size_t word = tickWord(index);
    page.SetWord(word, tick.Code);
    page.SetWord(word + 1, tick.Value);
}

int AddTick(tagCntDataPage2& page, int system, int number, TickFlag flag, std::uint16_t value) {
    const std::optional<std::uint16_t> code = tickCode(system, number, flag);
    if (!code) {
        return -1;
    }
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        // The new entry takes the place of the old end, and the mark moves one on. At index 63 the
        // mark would go to 64, which SetStollTick ignores, so a full list has no mark and ends by
        // its count.
        if (GetStollTick(page, index).EndsList()) {
            SetStollTick(page, index, {.Code = *code, .Value = value});
            SetStollTick(page, index + 1, {.Code = TickEndMark, .Value = 0});
            return 0;
        }
    }
    return -1;
}

int FindTick(const tagCntDataPage2& page, int system, int number, TickFlag flag,
             std::uint16_t* value) {
    return findCarrierTick(page, system, number, flag, value);
}

int FindTickAnySystem(const tagCntDataPage2& page, int number, TickFlag flag,
                      std::uint16_t* value) {
    return findCarrierTick(page, std::nullopt, number, flag, value);
}

int SetTickAt(tagCntDataPage2& page, std::size_t index, int system, TickFlag flag,
              std::uint16_t value, int number) {
    const std::optional<std::uint16_t> code = tickCode(system, number, flag);
    // The code is rebuilt as a whole, so system, carrier and flag may all change, but an unused
    // entry cannot be filled this way.
    if (!code || index >= StollTickCount || !GetStollTick(page, index).IsValid()) {
        return -1;
    }
    SetStollTick(page, index, {.Code = *code, .Value = value});
    return 0;
}

int CountTicks(const tagCntDataPage2& page) {
    int count = 0;
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        if (tick.EndsList()) {
            break;
        }
        count += tick.IsValid() ? 1 : 0;
    }
    return count;
}

int RemoveTicks(tagCntDataPage2& page, int system, int carrierIndex) {
    const int before = CountTicks(page);
    // The entries to keep are gathered in a zeroed array before the page is written, so code 0
    // follows the end mark. Removing A from A, B, A leaves B, the mark and zeros, and answers 3 -
    // 1 = 2.
    std::array<tagStollTick, StollTickCount> kept{};
    std::size_t keptCount = 0;
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        if (tick.Code == TickEndMark || !tick.IsValid()) {
            break;
        }
        if (tick.System() != system || tick.CarrierIndex() != carrierIndex) {
            kept[keptCount++] = tick;
        }
    }
    // With all 64 entries kept there is no room for a mark.
    if (keptCount < StollTickCount) {
        kept[keptCount] = {.Code = TickEndMark, .Value = 0};
    }
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        SetStollTick(page, index, kept[index]);
    }
    return before - static_cast<int>(keptCount);
}

void AddCarrierStretch(tagCntDataPage2& page, int system, int number, std::uint16_t start,
                       std::uint16_t end) {
    // The start goes in first; when the end finds no room, the start is already on the page as the
    // exception leaves.
    if (AddTick(page, system, number, TickFlag::Start, start) != 0) {
        throw StollConversionError(StollStatus::CntNum, u"add tick err1"_qs);
    }
    if (AddTick(page, system, number, TickFlag::End, end) != 0) {
        throw StollConversionError(StollStatus::CntNum, u"add tick err2"_qs);
    }
}

void ClearTicks(tagCntDataPage2& page) {
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        // A code of 0 ends the list, so the page now holds an empty one.
        SetStollTick(page, index, {});
    }
}

}  // namespace compile::stoll
