#include "cntcompiler/engine/NeedleRow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pellok {
namespace {

// Rows of every length across the block steps, with one byte set at every
// place: found only when it shares a bit with the bits asked for.
TEST(NeedleRow, AnyHoldsFindsAByteAtEveryPlaceAndLength) {
    constexpr std::uint8_t Asked = 0b0110;
    for (std::size_t length = 0; length <= 150; ++length) {
        const std::vector<std::uint8_t> empty(length, 0b1001);
        EXPECT_FALSE(needlerow::AnyHolds(empty, Asked)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::vector<std::uint8_t> row = empty;
            row[at] = 0b0100;
            EXPECT_TRUE(needlerow::AnyHolds(row, Asked)) << length << " " << at;
            EXPECT_FALSE(needlerow::AnyHolds(std::span(row).first(at), Asked))
                << length << " " << at;
        }
    }
}

}  // namespace
}  // namespace pellok
