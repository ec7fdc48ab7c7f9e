/*
 * Encrypts one 64-bit block in eight rounds and an output step, on four 16-bit words whose first
 * is the most significant. The subkeys are derived first; each round then mixes six of them and
 * four table bytes into the words, and joins the words into one 64-bit value for its two feedback
 * steps. The feedback constant is the only state of the object, and the free function at the end
 * reads it from the settings on each call.
 */
#include "compiler/crypto/KeyedCipher.h"

#include "compiler/crypto/KeyedCipherSettings.h"
#include "platform/support/ByteOrder.h"

#include <utility>

namespace compile {
namespace {

constexpr int kRounds = 8;
constexpr int kSubkeysPerRound = 6;
constexpr int kGroupShifts = 29;

using Words = std::array<std::uint16_t, 4>;

Words toWords(std::uint64_t x) {
    return {static_cast<std::uint16_t>(x >> 48), static_cast<std::uint16_t>(x >> 32),
            static_cast<std::uint16_t>(x >> 16), static_cast<std::uint16_t>(x)};
}

std::uint64_t fromWords(const Words& words) {
    std::uint64_t x = 0;
    for (const std::uint16_t word : words) {
        x = x << 16 | word;
    }
    return x;
}

// IDEA's multiplication modulo 65537, with 0 standing for 65536.
std::uint16_t multiply(std::uint16_t a, std::uint16_t b) {
    // 65537 is prime, so the product of two values from 1 to 65536 never leaves remainder 0. Two
    // zeros give 65536 * 65536 = 2^32, which needs the 64-bit product and leaves 1.
    constexpr std::uint32_t kModulus = 65537;
    constexpr std::uint32_t kZeroStandsFor = 65536;
    const std::uint32_t x = a == 0 ? kZeroStandsFor : a;
    const std::uint32_t y = b == 0 ? kZeroStandsFor : b;
    const std::uint64_t product = std::uint64_t{x} * y % kModulus;
    return static_cast<std::uint16_t>(product);  // 65536 wraps to 0
}

std::uint16_t add(std::uint16_t a, std::uint16_t b) {
    return static_cast<std::uint16_t>(a + b);
}

}  // namespace

std::uint64_t KeyedCipher::feedRight(std::uint64_t x) const {
    const bool out = (x & 1U) != 0;
    x >>= 1;
    return out ? x ^ m_feedback : x;
}

std::uint64_t KeyedCipher::feedLeft(std::uint64_t x) const {
    // Saved first, because the feedback may change the top bit and the shift drops it.
    const bool top = (x >> 63) != 0;
    if (top) {
        x ^= m_feedback;
    }
    return x << 1 | (top ? 1U : 0U);
}

KeyedCipher::Subkeys KeyedCipher::subkeys(DoubleKey key) const {
    std::array<std::uint64_t, 2> halves{platform::loadBe64(key, 0), platform::loadBe64(key, 8)};
    Subkeys subkeys{};
    auto next = subkeys.begin();
    // Each pass writes eight words, so checking the end only between passes is enough while
    // kSubkeyCount stays a multiple of 8.
    while (next != subkeys.end()) {
        for (std::uint64_t& half : halves) {
            for (const std::uint16_t word : toWords(half)) {
                *next++ = word;
            }
            for (int shift = 0; shift < kGroupShifts; ++shift) {
                half = feedRight(half);
            }
        }
    }
    return subkeys;
}

void KeyedCipher::encryptBlock(DoubleKey key, WhiteningTable table, Block8 block) const {
    const Subkeys z = subkeys(key);
    Words x = toWords(platform::loadBe64(block, 0));
    for (std::size_t round = 0; round < kRounds; ++round) {
        const auto* zr = &z[kSubkeysPerRound * round];
        x[0] = multiply(x[0], zr[0]);
        x[1] = add(x[1], zr[1]);
        x[2] = add(x[2], zr[2]);
        x[3] = multiply(x[3], zr[3]);
        x = toWords(feedRight(fromWords(x)));

        // Four bytes a round: round 7 reads offsets 28 to 31, the table's end.
        const std::uint16_t w0 = platform::loadBe16(table, 4 * round);
        const std::uint16_t w1 = platform::loadBe16(table, 4 * round + 2);
        const std::uint16_t t0 = multiply(x[0] ^ x[2] ^ w0, zr[4]);
        const std::uint16_t t1 = multiply(add(t0, x[1] ^ x[3] ^ w1), zr[5]);
        x[0] ^= t1;
        x[2] ^= t1;
        x[1] ^= add(t0, t1);
        x[3] ^= add(t0, t1);
        x = toWords(feedLeft(fromWords(x)));
        std::swap(x[1], x[2]);
    }
    const auto* zo = &z[kSubkeysPerRound * kRounds];
    // Undoes the swap of the last round; the output step takes subkeys 48 to 51.
    std::swap(x[1], x[2]);
    x[0] = multiply(x[0], zo[0]);
    x[1] = add(x[1], zo[1]);
    x[2] = add(x[2], zo[2]);
    x[3] = multiply(x[3], zo[3]);
    platform::storeBe64(block, 0, fromWords(x));
}

void KeyedEncryptBlock(DoubleKey key, WhiteningTable table, Block8 block) {
    KeyedCipher(feedbackConstant()).encryptBlock(key, table, block);
}

}  // namespace compile
