/*
 * Checks the loads and stores of 16, 32 and 64 bits in both byte orders against values written out
 * by hand, partly at compile time through static_assert and partly at run time. The loads read one
 * shared constant array at several offsets. The stores write into a buffer filled with another
 * value, so that a byte touched outside the word shows.
 */
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// The words that start at `at` of `Bytes`, in both orders.
struct WordCase {
    const char* name;
    std::size_t at;
    std::uint16_t le16;
    std::uint16_t be16;
    std::uint32_t le32;
    std::uint32_t be32;
};

// The first eight values rise by one, so a loaded word shows which offsets it came from and in
// what order. The last two have their high bit set, which would expose a sign extension when bytes
// are widened.
constexpr std::array<std::uint8_t, 10> Bytes{0x01, 0x02, 0x03, 0x04, 0x05,
                                             0x06, 0x07, 0x08, 0xFE, 0xFF};

// Words of constants are worked out at compile time, by the portable form.
constexpr std::array<std::uint8_t, 6> StoredAtCompileTime = [] {
    std::array<std::uint8_t, 6> bytes{};
    platform::storeLe16(bytes, 0, 0x1234);
    platform::storeLe32(bytes, 2, 0x89ABCDEF);
    return bytes;
}();
// Offsets 3 and 4 hold 04 and 05; little-endian puts the later byte on top, hence 0x0504.
static_assert(platform::loadLe16(Bytes, 3) == 0x0504);
static_assert(platform::loadLe32(Bytes, 6) == 0xFFFE0807);
static_assert(StoredAtCompileTime ==
              std::array<std::uint8_t, 6>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89});

TEST(ByteOrder, LoadsReadEachOrderAtItsOffset) {
    const WordCase cases[] = {
        {.name = "start",
         .at = 0,
         .le16 = 0x0201,
         .be16 = 0x0102,
         .le32 = 0x04030201,
         .be32 = 0x01020304},
        {.name = "odd offset",
         .at = 3,
         .le16 = 0x0504,
         .be16 = 0x0405,
         .le32 = 0x07060504,
         .be32 = 0x04050607},
        {.name = "high bits set",
         .at = 6,
         .le16 = 0x0807,
         .be16 = 0x0708,
         .le32 = 0xFFFE0807,
         .be32 = 0x0708FEFF},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::loadLe16(Bytes, c.at), c.le16);
        EXPECT_EQ(platform::loadBe16(Bytes, c.at), c.be16);
        EXPECT_EQ(platform::loadLe32(Bytes, c.at), c.le32);
        EXPECT_EQ(platform::loadBe32(Bytes, c.at), c.be32);
    }
    EXPECT_EQ(platform::loadBe64(Bytes, 2), 0x030405060708FEFFu);
}

TEST(ByteOrder, StoresWriteOnlyTheirBytesAndLoadBack) {
    std::array<std::uint8_t, 12> bytes{};
    bytes.fill(0xAA);
    platform::storeLe16(bytes, 1, 0x1234);
    platform::storeBe16(bytes, 3, 0x1234);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 12>{0xAA, 0x34, 0x12, 0x12, 0x34, 0xAA, 0xAA, 0xAA,
                                                   0xAA, 0xAA, 0xAA, 0xAA}));

    platform::storeLe32(bytes, 0, 0x89ABCDEF);
    EXPECT_EQ(platform::loadLe32(bytes, 0), 0x89ABCDEFu);
    EXPECT_EQ(platform::loadBe32(bytes, 0), 0xEFCDAB89u);
    platform::storeBe32(bytes, 5, 0x89ABCDEF);
    EXPECT_EQ(platform::loadBe32(bytes, 5), 0x89ABCDEFu);
    // Covers offsets 4 to 11, up to the buffer's last byte, and so replaces the word just stored
    // at 5.
    platform::storeBe64(bytes, 4, 0x0123456789ABCDEF);
    EXPECT_EQ(platform::loadBe64(bytes, 4), 0x0123456789ABCDEFu);
    // The big-endian store left 01 23 at offsets 4 and 5, which read little-endian is 0x2301.
    EXPECT_EQ(platform::loadLe16(bytes, 4), 0x2301u);
    EXPECT_EQ(bytes[3], 0x89);  // the byte before the 64-bit word is left alone
}

}  // namespace
