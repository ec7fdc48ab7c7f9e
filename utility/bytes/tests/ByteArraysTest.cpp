/*
 * Checks the byte and array helpers against fixed values. The swaps get one pair each, while
 * reversing, sorting and searching run through tables that include the empty array and a missing
 * value.
 */
#include "utility/bytes/ByteArrays.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(ByteArrays, SwapsExchangeTheirValues) {
    std::uint8_t c1 = 1, c2 = 0xFF;
    handykit::SwapChar(c1, c2);
    EXPECT_EQ(c1, 0xFF);
    EXPECT_EQ(c2, 1);
    std::int32_t i1 = -7, i2 = 1 << 30;
    handykit::SwapINT(i1, i2);
    EXPECT_EQ(i1, 1 << 30);
    EXPECT_EQ(i2, -7);
    std::uint32_t u1 = 0xDEADBEEF, u2 = 3;
    handykit::SwapU32(u1, u2);
    EXPECT_EQ(u1, 3u);
    EXPECT_EQ(u2, 0xDEADBEEF);
    std::uint16_t w1 = 0xABCD, w2 = 0x0102;
    handykit::SwapU16(w1, w2);
    EXPECT_EQ(w1, 0x0102);
    EXPECT_EQ(w2, 0xABCD);
}

TEST(ByteArrays, ReverseSortIndexAndXor) {
    const struct {
        std::vector<std::uint8_t> data, reversed, sorted;
    } arrays[] = {
        {{}, {}, {}},
        {{9}, {9}, {9}},
        {{3, 1, 2}, {2, 1, 3}, {1, 2, 3}},
        {{0xFF, 0, 0x80, 0, 7}, {7, 0, 0x80, 0, 0xFF}, {0, 0, 7, 0x80, 0xFF}},
    };
    for (const auto& test : arrays) {
        std::vector<std::uint8_t> data = test.data;
        handykit::SwapArray(data);
        EXPECT_EQ(data, test.reversed);

        // One byte longer than the source and filled with 0xEE, so a write past the source's count
        // shows in the last byte.
        std::vector<std::uint8_t> target(test.data.size() + 1, 0xEE);
        handykit::SortArray(test.data, target);
        EXPECT_TRUE(std::equal(test.sorted.begin(), test.sorted.end(), target.begin()));
        EXPECT_EQ(target.back(), 0xEE) << "only the source's count is written";
    }

    const std::array<std::uint8_t, 3> source{3, 1, 2};
    // One byte too short for the source: both bytes must keep 0xEE, which rules out a partial
    // copy.
    std::array<std::uint8_t, 2> shortTarget{0xEE, 0xEE};
    handykit::SortArray(source, shortTarget);
    EXPECT_EQ(shortTarget, (std::array<std::uint8_t, 2>{0xEE, 0xEE}));

    // 'b' stands at 1 and 3, so the expected 1 shows that the first match wins. The '\0' at 4 is
    // found like any other character.
    const std::array<char, 5> text{'a', 'b', 'c', 'b', '\0'};
    const struct {
        char value;
        int index;
    } searches[] = {{'a', 0}, {'b', 1}, {'c', 2}, {'\0', 4}, {'z', 0}};
    for (const auto& search : searches) {
        EXPECT_EQ(handykit::IndexArray(text, search.value), search.index) << search.value;
    }
    EXPECT_EQ(handykit::IndexArray({}, 'a'), 0);

    EXPECT_EQ(handykit::XorByte(0x1FF, 0x0F), 0xF0);
    // The low bytes 0x00 and 0x78 give 0x78; the differing bits above them must not show.
    EXPECT_EQ(handykit::XorByte(0xFFFFFF00u, 0x12345678u), 0x78);
    EXPECT_EQ(handykit::XorByte(0x55, 0x55), 0);
}
