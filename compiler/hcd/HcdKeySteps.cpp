#include "compiler/hcd/HcdKeySteps.h"

#include "compiler/compression/HcdRandom.h"
#include "compiler/crypto/BlockCiphers.h"
#include "compiler/crypto/KeyedCipher.h"
#include "compiler/crypto/KeyedCipherSettings.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <span>

namespace compile {

namespace {

using Bytes8 = std::array<std::uint8_t, 8>;
using Bytes16 = std::array<std::uint8_t, 16>;
using HiddenCopy = std::array<std::uint8_t, 64>;

// Header areas, as byte ranges of the encoded header.
constexpr std::size_t AreaA = 592;
constexpr std::size_t AreaB = 736;
constexpr std::size_t AreaC = 752;
constexpr std::size_t AreaAB = 16;
constexpr std::size_t AreaCSize = 128;

// Key block: picked material in bytes 0-31, the part key table from byte 32.
constexpr std::size_t PickedWords = 16;
constexpr std::size_t TableOffset = 32;
constexpr std::size_t TableWords = 32;

// The pieces of the header that the chain start folds together.
constexpr std::size_t ChainPieces[][2] = {{0, 48}, {592, 752}};

// Which words of an area a step takes, in order: word i is at
// (multiplier x i + offset) mod the area's word count. The multipliers are
// odd, so every rule reaches distinct words. Each variant has a rule of its
// own, and so has the default (any other code).
struct PositionRule {
    std::size_t multiplier;
    std::size_t offset;
};

struct VariantRules {
    PositionRule defaultRule;
    PositionRule variant1;
    PositionRule variant2;
    PositionRule variant3;

    PositionRule of(std::uint32_t variant) const {
        switch (variant) {
            case HCD_VARIANT_1:
                return variant1;
            case HCD_VARIANT_2:
                return variant2;
            case HCD_VARIANT_3:
                return variant3;
            default:
                return defaultRule;
        }
    }
};

// These rules are part of the file format: files written with other rules
// read only by the hidden copy, or not at all.
// Step A: 16 of the 64 words of area C.
constexpr VariantRules PickRules{{5, 3}, {7, 11}, {13, 29}, {19, 42}};
constexpr std::size_t AreaCWords = 64;
// Step E: 32 of the 256 words of area D.
constexpr VariantRules HiddenCopyRules{{7, 1}, {11, 40}, {23, 97}, {37, 150}};
constexpr std::size_t AreaDWords = 256;

std::size_t position(const PositionRule& rule, std::size_t i, std::size_t words) {
    return (rule.multiplier * i + rule.offset) % words;
}

// A key copied out as its bytes stand now: some steps key a cipher with bytes
// that the same cipher then changes.
template <std::size_t N>
std::array<std::uint8_t, N> keyAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::array<std::uint8_t, N> key{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, key.begin());
    return key;
}

void xorInto(std::span<std::uint8_t> target, std::span<const std::uint8_t> mask) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] ^= mask[i];
    }
}

void pick(std::uint32_t variant, const HcdHeaderBytes& header, HcdKeyBlock& keyBlock) {
    const PositionRule rule = PickRules.of(variant);
    for (std::size_t i = 0; i < PickedWords; ++i) {
        const std::size_t from = AreaC + 2 * position(rule, i, AreaCWords);
        keyBlock[2 * i] = header[from];
        keyBlock[2 * i + 1] = header[from + 1];
    }
}

void firstCipher(std::uint32_t variant, const HcdHeaderBytes& header, HcdKeyBlock& keyBlock) {
    const Bytes16 a = keyAt<16>(header, AreaA);
    const Bytes16 b = keyAt<16>(header, AreaB);
    const DesKey desA(a.data(), 8);
    const DesKey desB(b.data(), 8);
    for (std::size_t at = 0; at < 2 * PickedWords; at += 8) {
        const Block8 block(keyBlock.data() + at, 8);
        switch (variant) {
            case HCD_VARIANT_1:
                DesDecryptBlock(desA, block);
                DesEncryptBlock(desB, block);
                break;
            case HCD_VARIANT_2:
                TripleDesDecryptBlock(a, block);
                TripleDesEncryptBlock(b, block);
                break;
            case HCD_VARIANT_3:
                IdeaDecryptBlock(a, block);
                IdeaEncryptBlock(b, block);
                break;
            default:
                DesDecryptBlock(desA, block);
                break;
        }
    }
}

Bytes8 chainStart(const HcdHeaderBytes& header) {
    Bytes8 value{};
    for (const auto& [from, to] : ChainPieces) {
        for (std::size_t at = from; at < to; at += 8) {
            xorInto(value, std::span(header).subspan(at, 8));
        }
    }
    return value;
}

// One 8-byte block of step D; `place` is the key place of the block's parity.
void chainBlock8(std::uint32_t variant, const KeyedCipher& keyed, HcdKeyBlock& keyBlock,
                 std::size_t place, Block8 block) {
    switch (variant) {
        case HCD_VARIANT_1:
            TripleDesEncryptBlock(keyAt<16>(keyBlock, place), block);
            IdeaEncryptBlock(keyAt<16>(keyBlock, place), block);
            break;
        case HCD_VARIANT_2:
            // Two passes, keyed at byte 0 and then at byte 32 whatever the
            // block's parity; each pass whitens with four copies of the block
            // as it enters that pass.
            for (const std::size_t keyPlace : {std::size_t{0}, TableOffset}) {
                std::array<std::uint8_t, 32> table{};
                for (std::size_t copy = 0; copy < 4; ++copy) {
                    std::copy(block.begin(), block.end(), table.begin() + 8 * copy);
                }
                TripleDesDecryptBlock(keyAt<16>(keyBlock, keyPlace), block);
                keyed.encryptBlock(keyAt<16>(keyBlock, keyPlace), table, block);
            }
            break;
        default:
            DesEncryptBlock(keyAt<8>(keyBlock, place), block);
            break;
    }
}

void chain(std::uint32_t variant, const Bytes8& start, HcdKeyBlock& keyBlock) {
    const std::span<std::uint8_t> table = std::span(keyBlock).subspan(TableOffset);
    if (variant == HCD_VARIANT_3) {
        for (std::size_t j = 0; j < 4; ++j) {
            const Block16 block(table.data() + 16 * j, 16);
            if (j == 0) {
                std::copy(start.begin(), start.end(), block.begin());
                std::copy(start.begin(), start.end(), block.begin() + 8);
            } else {
                std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(16 * (j - 1)), 16,
                            block.begin());
            }
            const std::size_t place = j % 2 == 0 ? 0 : TableOffset;
            AesEncryptBlock(keyAt<16>(keyBlock, place), block);
            TripleDesEncryptBlock(keyAt<16>(keyBlock, place), Block8(block.data(), 8));
            TripleDesEncryptBlock(keyAt<16>(keyBlock, place), Block8(block.data() + 8, 8));
        }
        return;
    }
    const KeyedCipher keyed(feedbackConstant());
    for (std::size_t j = 0; j < 8; ++j) {
        const Block8 block(table.data() + 8 * j, 8);
        if (j == 0) {
            std::copy(start.begin(), start.end(), block.begin());
        } else {
            std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(8 * (j - 1)), 8, block.begin());
        }
        chainBlock8(variant, keyed, keyBlock, j % 2 == 0 ? 0 : TableOffset, block);
    }
}

// Step E's masking and fold, which are their own inverse.
void maskHiddenCopy(std::uint32_t variant, const HcdHeaderBytes& header, HiddenCopy& copy) {
    const auto area = [&header](std::size_t at) { return std::span(header).subspan(at, AreaAB); };
    const std::span<std::uint8_t> bytes(copy);
    switch (variant) {
        case HCD_VARIANT_1:
            xorInto(bytes.subspan(0, 16), area(AreaA));
            xorInto(bytes.subspan(16, 16), area(AreaB));
            break;
        case HCD_VARIANT_2:
            xorInto(bytes.subspan(0, 16), area(AreaA));
            xorInto(bytes.subspan(48, 16), area(AreaB));
            break;
        case HCD_VARIANT_3:
            xorInto(bytes.subspan(0, 16), area(AreaB));
            xorInto(bytes.subspan(48, 16), area(AreaA));
            break;
        default:
            break;
    }
    xorInto(bytes, std::span(header).subspan(AreaC, copy.size()));
    xorInto(bytes, std::span(header).subspan(AreaC + copy.size(), AreaCSize - copy.size()));
}

}  // namespace

HcdKeyBlock DeriveHcdKeyBlock(const tagHcdHeader& header) {
    const HcdHeaderBytes bytes = EncodeHcdHeader(header);
    HcdKeyBlock keyBlock{};
    pick(header.pickVariant, bytes, keyBlock);
    firstCipher(header.firstCipherVariant, bytes, keyBlock);
    chain(header.chainVariant, chainStart(bytes), keyBlock);
    return keyBlock;
}

HcdKeyBlock RecoverHcdKeyBlock(const tagHcdHeader& header) {
    const PositionRule rule = HiddenCopyRules.of(header.hiddenCopyVariant);
    HiddenCopy copy{};
    for (std::size_t i = 0; i < TableWords; ++i) {
        platform::storeLe16(copy, 2 * i, header.keyAreaD[position(rule, i, AreaDWords)]);
    }
    maskHiddenCopy(header.hiddenCopyVariant, EncodeHcdHeader(header), copy);
    HcdKeyBlock keyBlock{};
    std::copy(copy.begin(), copy.end(), keyBlock.begin() + TableOffset);
    return keyBlock;
}

HcdKeyBlock RunHcdKeySteps(tagHcdHeader& header) {
    const HcdKeyBlock keyBlock = DeriveHcdKeyBlock(header);
    HiddenCopy copy = keyAt<64>(keyBlock, TableOffset);
    maskHiddenCopy(header.hiddenCopyVariant, EncodeHcdHeader(header), copy);
    const PositionRule rule = HiddenCopyRules.of(header.hiddenCopyVariant);
    for (std::size_t i = 0; i < TableWords; ++i) {
        header.keyAreaD[position(rule, i, AreaDWords)] = platform::loadLe16(copy, 2 * i);
    }
    return keyBlock;
}

std::uint32_t HcdRandomVariant() {
    constexpr std::uint32_t Codes[] = {HCD_VARIANT_1, HCD_VARIANT_2, HCD_VARIANT_3};
    return Codes[HcdRandom(3)];
}

void FillHcdRandomAreas(tagHcdHeader& header) {
    const auto fill = [](auto& words) {
        for (std::uint16_t& word : words) {
            word = static_cast<std::uint16_t>(HcdRandom(65535));
        }
    };
    fill(header.keyAreaA);
    fill(header.keyAreaB);
    fill(header.keyAreaC);
    fill(header.keyAreaD);
    fill(header.trailingWords);
}

}  // namespace compile
