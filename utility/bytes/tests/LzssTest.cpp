#include "utility/bytes/Lzss.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Flags 0b101: literal 'A', a reference to ring position 4078 (the 'A') for
// 5 bytes that re-reads its own output, literal 'B'.
const Bytes kPacked{0x05, 'A', 0xEE, 0xF2, 'B'};

TEST(Lzss, ExpandsIntoTheBlockAndLeavesTheRestZero) {
    Bytes out(8, 0xFF);
    ASSERT_TRUE(handykit::ExpandLzss(out, kPacked));
    EXPECT_EQ(out, (Bytes{'A', 'A', 'A', 'A', 'A', 'A', 'B', 0}));
}

TEST(Lzss, AStreamLongerThanTheBlockFillsItAndSaysSo) {
    for (const std::size_t size : {std::size_t{4}, std::size_t{6}}) {
        SCOPED_TRACE(size);
        Bytes out(size);
        EXPECT_FALSE(handykit::ExpandLzss(out, kPacked));
        EXPECT_EQ(out, Bytes(size, 'A'));
    }
}

// Eight literals under one flag go out in one copy when both the stream and
// the block hold them; a reference copies from its distance back, where the
// ring's zeros stand before the first byte.
TEST(Lzss, ExpandsEachFormOfItemToItsBytes) {
    struct Case {
        const char* name;
        Bytes packed;
        std::size_t outSize;
        bool expanded;
        Bytes out;
    };
    const Case cases[] = {
        {.name = "eight literals under one flag",
         .packed = {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9},
         .outSize = 10,
         .expanded = true,
         .out = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
        {.name = "eight literals into a block of seven",
         .packed = {0xFF, 1, 2, 3, 4, 5, 6, 7, 8},
         .outSize = 7,
         .expanded = false,
         .out = {1, 2, 3, 4, 5, 6, 7}},
        {.name = "a flag of eight literals cut short",
         .packed = {0xFF, 1, 2, 3},
         .outSize = 9,
         .expanded = true,
         .out = {1, 2, 3, 0, 0, 0, 0, 0, 0}},
        // Ring position 4078 + 4 - 4 for 3 bytes.
        {.name = "a reference farther back than its length",
         .packed = {0x0F, 'A', 'B', 'C', 'D', 0xEE, 0xF0},
         .outSize = 7,
         .expanded = true,
         .out = {'A', 'B', 'C', 'D', 'A', 'B', 'C'}},
        // Ring position 4078 + 2 - 4 for 4 bytes: two of the ring's zeros,
        // then the first two bytes.
        {.name = "a reference that starts before the first byte",
         .packed = {0x03, 'A', 'B', 0xEC, 0xF1},
         .outSize = 6,
         .expanded = true,
         .out = {'A', 'B', 0, 0, 'A', 'B'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(c.outSize, 0xFF);
        EXPECT_EQ(handykit::ExpandLzss(out, c.packed), c.expanded);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
