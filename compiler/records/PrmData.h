#pragma once

#include "platform/support/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// One economy block of the PRM part: the machine cycles through pages
// StartPage (odd) to EndPage (even) of the CNT part. Value is the
// function-line value that marked the block's rows, Level 0 an economy(1)
// block and 1 an economy(2) block.
struct tagPrmData {
    static constexpr std::size_t Bytes = 8;

    std::uint16_t StartPage = 0;
    std::uint16_t EndPage = 0;
    std::uint16_t Value = 0;
    std::uint16_t Level = 0;

    // The record as the PRM part stores it, four little-endian words.
    void WriteTo(std::span<std::uint8_t, Bytes> record) const {
        platform::storeLe16(record, 0, StartPage);
        platform::storeLe16(record, 2, EndPage);
        platform::storeLe16(record, 4, Value);
        platform::storeLe16(record, 6, Level);
    }

    friend bool operator==(const tagPrmData&, const tagPrmData&) = default;
};

}  // namespace compile
