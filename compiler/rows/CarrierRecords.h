#pragma once

// The carrier records that the intarsia and V-neck rows hand to the
// yarn-plan and V-neck generators: where a yarn's carrier enters or leaves
// an area, and the knitting system whose carriers it travels with.

#include "compiler/cnt/CntDataPage.h"

#include <cstddef>
#include <cstdint>

namespace compile {

// A page holds this many records.
inline constexpr std::size_t MaxCarrierRecords = 32;
// The records a row keeps for its page.
inline constexpr std::size_t RowTickRecords = 32;

inline tagIntarsiaTick CarrierRecord(std::uint8_t yarn, int system, bool entry,
                                     std::int64_t needle) {
    constexpr std::uint16_t record = 0x8000;
    constexpr std::uint16_t entryRecord = 0x4000;
    return {static_cast<std::uint16_t>(record | (entry ? entryRecord : 0) | (system - 1) << 8 |
                                       (yarn - 1)),
            static_cast<std::uint16_t>(needle)};
}

}  // namespace compile
