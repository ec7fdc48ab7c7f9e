/*
 * Checks the word scramble, the word sum and the bounded random numbers against results worked out
 * by hand. The scramble is an XOR of data word, key term and position term, so the tests isolate
 * one term by zeroing the others, and running it twice must give the input back. The sum is tested
 * for byte order, an odd last byte, wrapping and splitting, the random source for its range.
 */
#include "compiler/compression/HcdRandom.h"
#include "compiler/compression/WordScramble.h"
#include "compiler/compression/WordSum.h"
#include "compiler/tests/TestBytes.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using compile::HCD_VARIANT_1;
using compile::HCD_VARIANT_2;
using compile::HCD_VARIANT_3;
using compile::ScrambleWord;
using compile::ScrambleWords;
using compile::WordSum;

using KeyBlockBytes = std::array<std::uint8_t, compile::KeyBlockSize>;

namespace {

// Key word j is 0x0100 * j + 0x11 + j; the 32 bytes before the table are
// filled too, so that reading them as key words shows.
KeyBlockBytes distinctKeyBlock() {
    KeyBlockBytes block{};
    for (std::size_t i = 0; i < 32; ++i) {
        block[i] = 0xEE;
    }
    for (std::size_t j = 0; j < 32; ++j) {
        // The low byte goes first: key word 30 is stored as 0x2F, 0x1E and reads as 0x1E2F.
        block[32 + 2 * j] = static_cast<std::uint8_t>(0x11 + j);
        block[32 + 2 * j + 1] = static_cast<std::uint8_t>(j);
    }
    return block;
}

std::uint16_t wordOf(const Bytes& bytes, std::size_t i) {
    return platform::loadLe16(bytes, 2 * i);
}

// 0 is none of the named variants and takes the plain formula: word ^ key ^ position.
constexpr std::uint32_t Variants[] = {0, HCD_VARIANT_1, HCD_VARIANT_2, HCD_VARIANT_3};

}  // namespace

TEST(WordScramble, TwiceRestoresTheInputAndSparesAnOddLastByte) {
    const KeyBlockBytes key = distinctKeyBlock();
    // 100 words run through the 32 key words more than three times; byte 201 has no partner and
    // must stay as it is.
    Bytes input(2 * 100 + 1);
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<std::uint8_t>(i * 37 + 5);
    }
    for (const std::uint32_t variant : Variants) {
        SCOPED_TRACE(variant);
        Bytes bytes = input;
        ScrambleWords(key, 7, variant, bytes);
        EXPECT_NE(bytes, input);
        EXPECT_EQ(bytes.back(), input.back());
        ScrambleWords(key, 7, variant, bytes);
        EXPECT_EQ(bytes, input);
    }
}

// With word and key both zero the position term is left alone, whatever the start index. 257 words
// reach index 256, the first whose square no longer fits 16 bits: 65536 becomes 0.
TEST(WordScramble, ZeroKeyTurnsZerosIntoThePositionTerm) {
    const KeyBlockBytes zeroKey{};
    Bytes plain(2 * 257);
    ScrambleWords(zeroKey, 0, 0x12345678, plain);
    Bytes squares(2 * 257);
    ScrambleWords(zeroKey, 5, HCD_VARIANT_1, squares);
    for (std::size_t i = 0; i < 257; ++i) {
        EXPECT_EQ(wordOf(plain, i), i);
        EXPECT_EQ(wordOf(squares, i), static_cast<std::uint16_t>(i * i));
    }
    EXPECT_EQ(wordOf(squares, 256), 0);
}

// Words are little-endian, and key words run on from the start index modulo 32.
TEST(WordScramble, TakesKeyWordsFromTheStartIndexOnward) {
    const KeyBlockBytes key = distinctKeyBlock();
    Bytes bytes = {0x34, 0x12, 0x00, 0x00, 0x00, 0x00};
    // Starting at 30, the three words take key words 30, 31 and 0; a missing wrap would read past
    // the table.
    ScrambleWords(key, 30, 0, bytes);
    EXPECT_EQ(wordOf(bytes, 0), 0x1234 ^ 0x1E2F);
    EXPECT_EQ(wordOf(bytes, 1), 0x1F30 ^ 1);
    EXPECT_EQ(wordOf(bytes, 2), 0x0011 ^ 2);
}

// Terms are cut to 16 bits. Variant 1 uses i * i, so 300 gives 90000 - 65536 = 24464. Variant 2
// uses k ^ k * i, where 0x8000 * 2 drops out. Variant 3 uses k * k ^ i * i, where 0x0100 squared
// drops out.
TEST(WordScramble, VariantsFollowTheirFormulas) {
    struct Case {
        std::uint32_t variant;
        std::uint16_t w, k;
        std::uint32_t i;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {0, 0x00F0, 0x0F00, 3, 0x0FF3},
        {HCD_VARIANT_1, 0, 0, 300, static_cast<std::uint16_t>(300 * 300)},
        {HCD_VARIANT_2, 0, 3, 5, 3 ^ 15},
        {HCD_VARIANT_2, 0, 0x8000, 2, 0x8000},
        {HCD_VARIANT_3, 1, 3, 2, 1 ^ 9 ^ 4},
        {HCD_VARIANT_3, 0, 0x0100, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrambleWord(c.variant, c.w, c.k, c.i), c.expected) << c.variant << " " << c.i;
    }
}

TEST(WordSum, AddsLittleEndianWordsAndAnOddLastByte) {
    EXPECT_EQ(WordSum(Bytes{}), 0u);
    // Bytes 1 and 2 form the word 0x0201, and the lone 3 is added as a low byte.
    EXPECT_EQ(WordSum(Bytes{1, 2, 3}), 0x0201u + 3u);
    EXPECT_EQ(WordSum(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x80}), 0x1FFFEu + 0x80u);
    // 65538 words of 0xFFFF wrap past 32 bits.
    EXPECT_EQ(WordSum(Bytes(2 * 65538, 0xFF)), 65534u);
}

TEST(WordSum, EvenPiecesAddUpToTheWhole) {
    Bytes whole(1001);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        whole[i] = static_cast<std::uint8_t>(i * 91 + 17);
    }
    const std::span<const std::uint8_t> bytes(whole);
    // The cut at 400 keeps the byte pairs together; a cut at an odd offset would turn high bytes
    // into low ones and change the sum.
    EXPECT_EQ(WordSum(bytes.first(400)) + WordSum(bytes.subspan(400)), WordSum(bytes));
}

TEST(HcdRandom, StaysBelowItsBound) {
    EXPECT_EQ(compile::HcdRandom(0), 0u);
    EXPECT_EQ(compile::HcdRandom(1), 0u);
    std::array<bool, 32> seen{};
    // With 32 even chances, 2000 draws miss a value with negligible probability. The assertion in
    // the loop also keeps `value` a valid index into `seen`.
    for (int draw = 0; draw < 2000; ++draw) {
        const std::uint32_t value = compile::HcdRandom(32);
        ASSERT_LT(value, 32u);
        seen[value] = true;
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool hit) { return hit; }));
}
