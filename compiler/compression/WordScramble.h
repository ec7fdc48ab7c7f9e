#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The word scramble of machine-file parts: each little-endian 16-bit word is
// XORed with a word of the file's part key table and with its position, in
// one of four variants. Scrambling is its own inverse.
namespace compile {

inline constexpr std::uint32_t HCD_VARIANT_1 = 0x01010109;
inline constexpr std::uint32_t HCD_VARIANT_2 = 0x01010209;
inline constexpr std::uint32_t HCD_VARIANT_3 = 0x01010309;

// A file's key block; its bytes 32-95 are the part key table, 32 words.
inline constexpr std::size_t KeyBlockSize = 96;
using KeyBlock = std::span<const std::uint8_t, KeyBlockSize>;

// Word `w` at position `i` of a run, scrambled with key word `k`. Any
// variant code other than the three above selects the default variant.
VEK_EXPORT std::uint16_t ScrambleWord(std::uint32_t variant, std::uint16_t w, std::uint16_t k,
                                      std::uint32_t i);

// Scrambles the bytes.size() / 2 words of `bytes` in place, word i with key
// word (i + start) mod 32; an odd last byte is left as it is.
VEK_EXPORT void ScrambleWords(KeyBlock keyBlock, std::uint32_t start, std::uint32_t variant,
                              std::span<std::uint8_t> bytes);

}  // namespace compile
