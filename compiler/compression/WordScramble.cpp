/*
 * XORs each 16-bit word of a run with a mask made from a key word and the word's position.
 * ScrambleWords copies the key table out of the key block once, then picks one of four loops by
 * the variant code, so the choice is not repeated for each word. ScrambleWord does the same for a
 * single word, with a key word the caller has already picked. The mask does not depend on the
 * data, which is why a second pass with the same arguments restores it.
 */
#include "compiler/compression/WordScramble.h"

#include "platform/support/ByteOrder.h"

#include <array>

namespace compile {

namespace {

constexpr std::size_t KeyTableOffset = 32;
constexpr std::uint32_t KeyWords = 32;

using KeyTable = std::array<std::uint16_t, KeyWords>;

KeyTable keyTableOf(KeyBlock keyBlock) {
    KeyTable table{};
    for (std::size_t j = 0; j < KeyWords; ++j) {
        // The last word, j = 31, comes from bytes 94 and 95, the end of the key block.
        table[j] = platform::loadLe16(keyBlock, KeyTableOffset + 2 * j);
    }
    return table;
}

// The position terms are taken modulo 65536; unsigned 32-bit products keep
// their low 16 bits right.
template <std::uint32_t Variant>
std::uint16_t scramble(std::uint16_t w, std::uint16_t k, std::uint32_t i) {
    // With k = 5 and i = 3 the masks are 12, 10 and 16 for variants 1 to 3, and 6 for the default.
    std::uint32_t mask = 0;
    if constexpr (Variant == HCD_VARIANT_1) {
        mask = k ^ (i * i);
    } else if constexpr (Variant == HCD_VARIANT_2) {
        mask = k ^ (std::uint32_t{k} * i);
    } else if constexpr (Variant == HCD_VARIANT_3) {
        mask = (std::uint32_t{k} * k) ^ (i * i);
    } else {
        mask = k ^ i;
    }
    return static_cast<std::uint16_t>(w ^ mask);
}

template <std::uint32_t Variant>
void scrambleRun(const KeyTable& key, std::uint32_t start, std::span<std::uint8_t> bytes) {
    const std::size_t words = bytes.size() / 2;
    for (std::size_t i = 0; i < words; ++i) {
        const auto position = static_cast<std::uint32_t>(i);
        const std::uint16_t word = platform::loadLe16(bytes, 2 * i);
        // `start` shifts only the key index: with 30, words 0, 1 and 2 take key words 30, 31 and
        // 0. The position in the mask restarts at 0 on each call, so a run scrambled in pieces
        // differs from one scrambled whole.
        platform::storeLe16(bytes, 2 * i,
                            scramble<Variant>(word, key[(position + start) % KeyWords], position));
    }
}

// Stands for every code that is not one of the three variants.
constexpr std::uint32_t DefaultVariant = 0;

}  // namespace

std::uint16_t ScrambleWord(std::uint32_t variant, std::uint16_t w, std::uint16_t k,
                           std::uint32_t i) {
    switch (variant) {
        case HCD_VARIANT_1:
            return scramble<HCD_VARIANT_1>(w, k, i);
        case HCD_VARIANT_2:
            return scramble<HCD_VARIANT_2>(w, k, i);
        case HCD_VARIANT_3:
            return scramble<HCD_VARIANT_3>(w, k, i);
        default:
            return scramble<DefaultVariant>(w, k, i);
    }
}

void ScrambleWords(KeyBlock keyBlock, std::uint32_t start, std::uint32_t variant,
                   std::span<std::uint8_t> bytes) {
    const KeyTable key = keyTableOf(keyBlock);
    switch (variant) {
        case HCD_VARIANT_1:
            return scrambleRun<HCD_VARIANT_1>(key, start, bytes);
        case HCD_VARIANT_2:
            return scrambleRun<HCD_VARIANT_2>(key, start, bytes);
        case HCD_VARIANT_3:
            return scrambleRun<HCD_VARIANT_3>(key, start, bytes);
        default:
            return scrambleRun<DefaultVariant>(key, start, bytes);
    }
}

}  // namespace compile
