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

}  // namespace
