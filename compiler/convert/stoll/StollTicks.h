#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>

// The page's needle positions: up to 64 entries, each where a carrier's
// stretch of a system starts or ends. A valid entry's code holds bit 15, the
// system - 1 in bits 8-9, the start flag and the carrier index in bits 0-3.
// The list ends at the first entry whose code is the end mark or 0.
namespace compile::stoll {

inline constexpr std::size_t StollTickCount = 64;
inline constexpr std::uint16_t TickEndMark = 0x5555;

enum class TickFlag : std::uint16_t {
    End = 0,         // where the carrier's stretch ends
    Start = 0x4000,  // where it starts
};

struct tagStollTick {
    std::uint16_t Code = 0;
    std::uint16_t Value = 0;  // a needle position

    bool IsValid() const { return (Code & 0x8000) != 0; }
    bool EndsList() const { return Code == TickEndMark || Code == 0; }
    int System() const { return ((Code >> 8) & 3) + 1; }
    int CarrierIndex() const { return Code & 0x0F; }
    TickFlag Flag() const { return static_cast<TickFlag>(Code & 0x4000); }

    friend bool operator==(const tagStollTick&, const tagStollTick&) = default;
};

// Entry `index` below 64; any other index reads an unused entry and writes
// nothing.
VEK_EXPORT tagStollTick GetStollTick(const tagCntDataPage2& page, std::size_t index);
VEK_EXPORT void SetStollTick(tagCntDataPage2& page, std::size_t index, tagStollTick tick);

// The entry for `system` (1-4) and carrier `number` (1-8, 11-18) goes to the
// first entry that ends the list, with the end mark behind it while there is
// room. -1 when the list is full or the system or carrier does not exist.
VEK_EXPORT int AddTick(tagCntDataPage2& page, int system, int number, TickFlag flag,
                       std::uint16_t value);

// The index of the first valid entry of that system, carrier and flag, its
// needle in `value` when wanted; -1 when there is none.
VEK_EXPORT int FindTick(const tagCntDataPage2& page, int system, int number, TickFlag flag,
                        std::uint16_t* value);
// The same in any system.
VEK_EXPORT int FindTickAnySystem(const tagCntDataPage2& page, int number, TickFlag flag,
                                 std::uint16_t* value);

// Rewrites the valid entry at `index`; -1 when there is none there or the
// system or carrier does not exist.
VEK_EXPORT int SetTickAt(tagCntDataPage2& page, std::size_t index, int system, TickFlag flag,
                         std::uint16_t value, int number);

// The valid entries before the end of the list.
VEK_EXPORT int CountTicks(const tagCntDataPage2& page);

// Removes every entry of `system` and carrier index `carrierIndex` and packs
// the others from entry 0, the end mark behind them and 0 after it. Answers
// how many were removed.
VEK_EXPORT int RemoveTicks(tagCntDataPage2& page, int system, int carrierIndex);

// Adds where carrier `number` starts its stretch in `system` and then where
// it ends. Throws when the list has no room for one of them ("add tick err1"
// for the start, "add tick err2" for the end): a row whose carrier has no
// needle positions would be knitted wrong.
VEK_EXPORT void AddCarrierStretch(tagCntDataPage2& page, int system, int number,
                                  std::uint16_t start, std::uint16_t end);

// Every entry becomes 0.
VEK_EXPORT void ClearTicks(tagCntDataPage2& page);

}  // namespace compile::stoll
