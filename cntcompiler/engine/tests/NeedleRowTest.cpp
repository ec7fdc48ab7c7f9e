#include "cntcompiler/engine/NeedleRow.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(NeedleRow, SoleColourIsTheOneValueBesideZero) {
    using ByteRow = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        ByteRow row;
        std::uint8_t sole;
    };
    const Case cases[] = {
        {.what = "empty", .row = {}, .sole = 0},
        {.what = "only zeros", .row = ByteRow(40, 0), .sole = 0},
        {.what = "one value among zeros", .row = {0, 7, 0, 7, 7, 0}, .sole = 7},
        {.what = "two values", .row = {7, 0, 7, 3}, .sole = 0},
        // Values whose bits nest: their OR is one of them, their AND the other.
        {.what = "nested bits", .row = {3, 1, 3}, .sole = 0},
        {.what = "all bits set", .row = {0, 255, 255}, .sole = 255},
        {.what = "all bits set and another", .row = {255, 15}, .sole = 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(needlerow::SoleColour(c.row), c.sole) << c.what;
        // The same past the vector steps, the other value last.
        ByteRow longer(100, 0);
        std::copy(c.row.begin(), c.row.end(),
                  longer.end() - static_cast<std::ptrdiff_t>(c.row.size()));
        EXPECT_EQ(needlerow::SoleColour(longer), c.sole) << c.what << ", at the end of 100";
    }
}

}  // namespace
}  // namespace pellok
