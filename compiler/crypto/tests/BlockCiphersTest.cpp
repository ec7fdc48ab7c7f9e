/*
 * Checks the block ciphers against published vectors and against each other. The single DES
 * vectors come first and are then reused: triple DES must match them when both key halves are
 * equal, and with different halves it must match three single DES calls. The AES cases cover each
 * accepted key size and the refusals of AesSetKey. Tests share only constant data and make their
 * own blocks, since the ciphers overwrite them in place.
 */
#include "compiler/crypto/BlockCiphers.h"

#include "compiler/tests/CipherTestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

using compile::AesKeySchedule;

// Key and blocks as 16 hexadecimal digits each. The views cover whole literals, which is why
// data() can serve as a C string in SCOPED_TRACE.
struct DesVector {
    std::string_view key;
    std::string_view plain;
    std::string_view cipher;
};

// The ECB example of FIPS 81 ("Now is the time for all ") and the classic
// worked example of the DES rounds.
constexpr DesVector kDesVectors[] = {
    {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
    {"0123456789abcdef", "68652074696d6520", "6a271787ab8883f9"},
    {"0123456789abcdef", "666f7220616c6c20", "893d51ec4b563b53"},
    {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
};

TEST(DesTest, ReproducesPublishedVectorsBothWays) {
    for (const DesVector& vector : kDesVectors) {
        SCOPED_TRACE(vector.plain.data());
        const Bytes8 key = hexBytes<8>(vector.key);
        Bytes8 block = hexBytes<8>(vector.plain);
        compile::DesEncryptBlock(key, block);
        EXPECT_EQ(block, hexBytes<8>(vector.cipher));
        // Starts from the ciphertext left in block by the encryption above, which ties the two
        // directions together.
        compile::DesDecryptBlock(key, block);
        EXPECT_EQ(block, hexBytes<8>(vector.plain));
    }
}

TEST(DesTest, IgnoresParityBits) {
    const Bytes8 key = hexBytes<8>("0123456789abcdef");
    Bytes8 flipped = key;
    for (std::uint8_t& byte : flipped) {
        // The lowest bit of each key byte is its parity bit, so 0x01 becomes 0x00 while the 56
        // bits that DES uses stay the same.
        byte ^= 1U;
    }
    Bytes8 block = hexBytes<8>("4e6f772069732074");
    compile::DesEncryptBlock(flipped, block);
    EXPECT_EQ(block, hexBytes<8>("3fa40e8a984d4815"));
}

Bytes16 joined(const Bytes8& k1, const Bytes8& k2) {
    Bytes16 key{};
    std::copy(k1.begin(), k1.end(), key.begin());
    std::copy(k2.begin(), k2.end(), key.begin() + 8);
    return key;
}

// With K1 = K2 the inner decryption cancels the first encryption, and E(K) D(K) E(K) comes down to
// E(K).
TEST(TripleDesTest, EqualHalvesActAsSingleDes) {
    for (const DesVector& vector : kDesVectors) {
        SCOPED_TRACE(vector.plain.data());
        const Bytes8 single = hexBytes<8>(vector.key);
        const Bytes16 key = joined(single, single);
        Bytes8 block = hexBytes<8>(vector.plain);
        compile::TripleDesEncryptBlock(key, block);
        EXPECT_EQ(block, hexBytes<8>(vector.cipher));
        compile::TripleDesDecryptBlock(key, block);
        EXPECT_EQ(block, hexBytes<8>(vector.plain));
    }
}

// Keying option 2: K1 is the first half and is the outer key of both directions.
TEST(TripleDesTest, RunsFirstHalfOuterSecondHalfInner) {
    const Bytes8 k1 = hexBytes<8>("0123456789abcdef");
    const Bytes8 k2 = hexBytes<8>("fedcba9876543210");
    const Bytes16 key = joined(k1, k2);
    const Bytes8 plain = hexBytes<8>("4e6f772069732074");

    // Builds the expected value from single DES calls, so that swapped key halves or a wrong inner
    // direction would show.
    Bytes8 expected = plain;
    compile::DesEncryptBlock(k1, expected);
    compile::DesDecryptBlock(k2, expected);
    compile::DesEncryptBlock(k1, expected);

    Bytes8 block = plain;
    compile::TripleDesEncryptBlock(key, block);
    EXPECT_EQ(block, expected);
    // Fails if the DES calls leave blocks unchanged, a case in which the comparison above would
    // still pass.
    EXPECT_NE(block, plain);
    compile::TripleDesDecryptBlock(key, block);
    EXPECT_EQ(block, plain);
}

TEST(IdeaTest, ReproducesPaperVectorAndDecryptsBack) {
    const Bytes16 key = hexBytes<16>("00010002000300040005000600070008");
    const Bytes8 plain = hexBytes<8>("0000000100020003");
    Bytes8 block = plain;
    compile::IdeaEncryptBlock(key, block);
    EXPECT_EQ(block, hexBytes<8>("11fbed2b01986de5"));
    compile::IdeaDecryptBlock(key, block);
    EXPECT_EQ(block, plain);
}

TEST(AesTest, Aes128ReproducesFips197Example) {
    Bytes16 block = hexBytes<16>("00112233445566778899aabbccddeeff");
    compile::AesEncryptBlock(hexBytes<16>("000102030405060708090a0b0c0d0e0f"), block);
    EXPECT_EQ(block, hexBytes<16>("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(AesTest, SetKeyMakesSchedulesOfEachSize) {
    struct Case {
        int bits;
        int rounds;
        std::string_view cipher;
    };
    constexpr Case kCases[] = {{128, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                               {192, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                               {256, 14, "8ea2b7ca516745bfeafc49904b496089"}};
    // The shorter keys are prefixes of this one: AesSetKey reads its first 16, 24 or 32 bytes.
    const auto key =
        hexBytes<32>("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bits);
        AesKeySchedule schedule;
        ASSERT_EQ(compile::AesSetKey(key.data(), c.bits, &schedule), 0);
        EXPECT_EQ(schedule.rounds(), c.rounds);
        Bytes16 block = hexBytes<16>("00112233445566778899aabbccddeeff");
        schedule.encryptBlock(block);
        EXPECT_EQ(block, hexBytes<16>(c.cipher));
    }
}

TEST(AesTest, SetKeyRefusesMissingArgumentsAndOtherSizes) {
    const Bytes16 key{};
    AesKeySchedule schedule;
    EXPECT_EQ(compile::AesSetKey(nullptr, 128, &schedule), -1);
    EXPECT_EQ(compile::AesSetKey(key.data(), 128, nullptr), -1);
    // 127 shows that sizes are matched exactly, not rounded to whole bytes. 160 and 512 exceed the
    // 16-byte key, but the size is refused before the key is read.
    for (const int bits : {0, 64, 127, 160, 512}) {
        SCOPED_TRACE(bits);
        EXPECT_EQ(compile::AesSetKey(key.data(), bits, &schedule), -2);
    }
    EXPECT_EQ(schedule.rounds(), 0);
}

}  // namespace
