/*
 * Exercises the two ways to the key block of an HCD file: computing it from the header through the
 * cipher chain, and reading back the copy hidden in key area D. RunHcdKeySteps writes that copy
 * into the header, so it has to run before RecoverHcdKeyBlock has anything to find, while
 * DeriveHcdKeyBlock needs no such step. Some tests work on bare headers, others on whole files,
 * where OpenHcdDirectory takes the chain if it works and the copy otherwise. Known answers for a
 * fixed header pin the results of both ways.
 */
#include "compiler/compression/WordSum.h"
#include "compiler/crypto/BlockCiphers.h"
#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdKeySteps.h"
#include "compiler/hcd/HcdLayout.h"
#include "compiler/hcd/HcdPartRecord.h"
#include "compiler/hcd/HcdText.h"
#include "compiler/tests/HcdTestFile.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using namespace compile;

namespace {

// The first code is a plain number beside the three named variants, so a code that names none of
// them is tested as well.
constexpr std::uint32_t Codes[] = {0x12345678, HCD_VARIANT_1, HCD_VARIANT_2, HCD_VARIANT_3};

// The key areas are drawn anew on each call, so a test that compares headers must copy one base
// rather than call this twice.
tagHcdHeader randomHeader() {
    tagHcdHeader header;
    FillHcdRandomAreas(header);
    header.fileLength = 9000;
    header.fileLengthCopy = 9000;
    header.creationDay = 45457;
    return header;
}

std::span<const std::uint8_t> partKeyTable(const HcdKeyBlock& keyBlock) {
    // The block has 96 bytes: 32 bytes in front, then the 64 bytes of the table. The span refers
    // to the caller's block and must not outlive it.
    return std::span(keyBlock).subspan(32);
}

// Leaves out the first 32 bytes, because the hidden way is held to the table alone.
bool sameTable(const HcdKeyBlock& a, const HcdKeyBlock& b) {
    return std::ranges::equal(partKeyTable(a), partKeyTable(b));
}

}  // namespace

TEST(HcdKeySteps, BothWaysGiveTheWrittenTableForEveryVariant) {
    // One base serves all 4 x 4 x 4 x 4 = 256 combinations, so a difference between rounds comes
    // from the codes and not from other random words.
    const tagHcdHeader base = randomHeader();
    for (const std::uint32_t pick : Codes) {
        for (const std::uint32_t hidden : Codes) {
            for (const std::uint32_t first : Codes) {
                for (const std::uint32_t chain : Codes) {
                    SCOPED_TRACE(testing::Message()
                                 << pick << ' ' << hidden << ' ' << first << ' ' << chain);
                    tagHcdHeader header = base;
                    header.pickVariant = pick;
                    header.hiddenCopyVariant = hidden;
                    header.firstCipherVariant = first;
                    header.chainVariant = chain;
                    // This call also writes the hidden copy into header, so it must come before
                    // the recovery below and before area D is compared with base.
                    const HcdKeyBlock written = RunHcdKeySteps(header);
                    EXPECT_EQ(DeriveHcdKeyBlock(header), written);
                    EXPECT_TRUE(sameTable(RecoverHcdKeyBlock(header), written));
                    // Only the 32 words of the hidden copy change in area D.
                    std::size_t changed = 0;
                    for (std::size_t i = 0; i < 256; ++i) {
                        // Both sides are the same random words except where the copy was written,
                        // so this counts the places it took.
                        changed += header.keyAreaD[i] != base.keyAreaD[i] ? 1u : 0u;
                    }
                    EXPECT_LE(changed, 32u);
                    // The table's 64 bytes make 32 words of 16 bits. A copied word can happen to
                    // equal the random word it replaces and then does not count, so up to four
                    // such hits are tolerated.
                    EXPECT_GE(changed, 28u);
                }
            }
        }
    }
}

TEST(HcdKeySteps, EachVariantHasItsOwnPositionRules) {
    const tagHcdHeader base = randomHeader();
    for (const std::uint32_t a : Codes) {
        for (const std::uint32_t b : Codes) {
            // Equal codes follow the same rule and would give equal blocks, so the 12 ordered
            // pairs of different codes remain.
            if (a == b) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << a << ' ' << b);
            // Step A: the same header picks other words of area C.
            tagHcdHeader pickA = base;
            pickA.pickVariant = a;
            tagHcdHeader pickB = base;
            pickB.pickVariant = b;
            // The whole blocks are compared here, since the picked words need not show in the
            // table alone.
            EXPECT_NE(DeriveHcdKeyBlock(pickA), DeriveHcdKeyBlock(pickB));
            // Step E: a copy hidden by one rule is not found by another.
            tagHcdHeader hidden = base;
            hidden.hiddenCopyVariant = a;
            const HcdKeyBlock written = RunHcdKeySteps(hidden);
            // The code is changed after the copy was written, so the recovery looks in the places
            // of rule b while the words lie in those of rule a.
            hidden.hiddenCopyVariant = b;
            EXPECT_FALSE(sameTable(RecoverHcdKeyBlock(hidden), written));
        }
    }
}

TEST(HcdKeySteps, DefaultChainWorkedThroughWithTheCiphers) {
    tagHcdHeader header = randomHeader();
    // Must be set before both the derivation and the encoding below, as the header bytes that are
    // folded include this field.
    header.chainVariant = 0;
    const HcdKeyBlock keyBlock = DeriveHcdKeyBlock(header);

    // The chain start folds header bytes 0-47 and 592-751 in 8-byte pieces.
    const HcdHeaderBytes bytes = EncodeHcdHeader(header);
    std::array<std::uint8_t, 8> block{};
    for (std::size_t at = 0; at < 752; at += 8) {
        // The last piece taken from the front starts at 40, the next one taken at 592 and the
        // final one at 744. That makes 6 + 20 = 26 pieces, XORed byte by byte into the start
        // block.
        if (at < 48 || at >= 592) {
            for (std::size_t i = 0; i < 8; ++i) {
                block[i] ^= bytes[at + i];
            }
        }
    }
    // Block 0 is keyed at key block byte 0, block 1 at byte 32 (block 0 as
    // it came out), block 2 at byte 0 again.
    const DesKey picked(keyBlock.data(), 8);
    // Encrypts in place: each result is compared with the table and is also the input of the next
    // step, so these calls cannot be reordered.
    DesEncryptBlock(picked, block);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), keyBlock.begin() + 32));
    // Bytes 32-39 of the key block equal the block just computed, so here the chain encrypts a
    // block with itself as the key.
    DesEncryptBlock(DesKey(keyBlock.data() + 32, 8), block);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), keyBlock.begin() + 40));
    DesEncryptBlock(picked, block);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), keyBlock.begin() + 48));
}

TEST(HcdKeySteps, WhatTheFirstWayDependsOn) {
    tagHcdHeader base = randomHeader();
    base.pickVariant = HCD_VARIANT_1;
    base.hiddenCopyVariant = HCD_VARIANT_2;
    base.firstCipherVariant = HCD_VARIANT_3;
    base.chainVariant = HCD_VARIANT_2;
    // Puts the hidden copy into base, so the headers copied from it below can be read by both
    // ways.
    const HcdKeyBlock written = RunHcdKeySteps(base);
    const HcdKeyBlock recovered = RecoverHcdKeyBlock(base);

    using Change = void (*)(tagHcdHeader&);
    // What a modification changes: neither way moves.
    const Change untouching[] = {
        [](tagHcdHeader& h) { ASSERT_TRUE(WriteHcdText(h.text1, u"other")); },
        [](tagHcdHeader& h) { ASSERT_TRUE(WriteHcdText(h.text5, u"备注")); },
        [](tagHcdHeader& h) { h.lastWriteDate = 20990101; },
        [](tagHcdHeader& h) { h.lastWriteTime = 235959; },
        [](tagHcdHeader& h) { ++h.modificationCount; },
    };
    // Each change gets a fresh copy of base, so effects do not add up and a failure belongs to one
    // change.
    for (const Change change : untouching) {
        tagHcdHeader header = base;
        change(header);
        EXPECT_EQ(DeriveHcdKeyBlock(header), written);
        EXPECT_EQ(RecoverHcdKeyBlock(header), recovered);
    }
    // These are checked against the first way alone, and by the table alone: a change must get
    // through the chain to count, not merely alter the 32 bytes in front.
    const Change moving[] = {
        [](tagHcdHeader& h) { h.pickVariant = HCD_VARIANT_3; },
        [](tagHcdHeader& h) { h.firstCipherVariant = HCD_VARIANT_1; },
        [](tagHcdHeader& h) { h.chainVariant = HCD_VARIANT_3; },
        [](tagHcdHeader& h) { h.chainVariant = 0; },
        [](tagHcdHeader& h) { ++h.fileLength; },
        [](tagHcdHeader& h) { h.keyAreaA[7] ^= 1; },
        [](tagHcdHeader& h) { h.keyAreaB[0] ^= 1; },
        [](tagHcdHeader& h) {
            // The variant picks only some words of this area. Flipping the top bit of every word
            // reaches the picked ones without knowing where they are.
            for (std::uint16_t& word : h.keyAreaC) {
                word ^= 0x8000;
            }
        },
        [](tagHcdHeader& h) { ++h.partFlags; },
    };
    for (std::size_t i = 0; i < std::size(moving); ++i) {
        tagHcdHeader header = base;
        moving[i](header);
        EXPECT_FALSE(sameTable(DeriveHcdKeyBlock(header), written)) << i;
    }
}

TEST(HcdKeySteps, TwoBuildsOfTheSamePartsDifferYetReadTheSame) {
    const std::vector<HcdTestPart> parts = mandatoryParts();
    const HcdTestFile one = makeHcdTestFile(parts);
    const HcdTestFile two = makeHcdTestFile(parts);
    // The same parts go in, so the differences checked here come from the key areas drawn for each
    // build.
    EXPECT_NE(one.header.keyAreaC, two.header.keyAreaC);
    EXPECT_NE(one.keyBlock, two.keyBlock);
    // Starts behind the header, whose random areas differ anyway, to show that the scrambled
    // content differs too. The comparison takes as many bytes from the second file as the first
    // one has, so it relies on equal lengths.
    EXPECT_FALSE(std::equal(one.bytes.begin() + HcdDirectoryOffset, one.bytes.end(),
                            two.bytes.begin() + HcdDirectoryOffset));
    for (const HcdTestFile* file : {&one, &two}) {
        const std::optional<HcdDirectoryAccess> access = OpenHcdDirectory(file->bytes);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->way, HcdKeyWay::CipherChain);
        EXPECT_EQ(access->directory, file->directory);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            tagDataBufferInfo read;
            // Directory entry k belongs to part k, so the order of the parts must survive the
            // build.
            ASSERT_TRUE(ReadHcdPartRecord(file->bytes, access->keyBlock,
                                          access->directory.entries[k], read));
            EXPECT_TRUE(std::ranges::equal(read.bytes(), parts[k].data)) << k;
        }
    }
}

TEST(HcdDirectory, DamageDecidesWhichWayReadsIt) {
    const std::vector<HcdTestPart> parts = mandatoryParts();
    const HcdTestFile made = makeHcdTestFile(parts);

    // Works on copies of the header and the bytes, so made stays intact for the next case.
    const auto openChanged = [&made](auto change) {
        tagHcdHeader header = made.header;
        change(header);
        std::vector<std::uint8_t> bytes = made.bytes;
        resealHeader(bytes, header);
        // The resealed frame must pass its own check; otherwise a refusal could come from the
        // frame and would say nothing about the keys.
        EXPECT_EQ(CheckHcdFrame(bytes), HcdFrameCheck::Valid);
        return OpenHcdDirectory(bytes);
    };
    // The result differs from the given code whatever that is: HCD_VARIANT_1 becomes
    // HCD_VARIANT_2, and everything else becomes HCD_VARIANT_1.
    const auto otherCode = [](std::uint32_t code) {
        return code == HCD_VARIANT_1 ? HCD_VARIANT_2 : HCD_VARIANT_1;
    };

    // A damaged hidden copy is never looked at while the first way works.
    const auto damagedCopy = openChanged([](tagHcdHeader& h) {
        // Inverting changes every word, so the copy is damaged wherever its rule placed it.
        for (std::uint16_t& word : h.keyAreaD) {
            word = static_cast<std::uint16_t>(~word);
        }
    });
    ASSERT_TRUE(damagedCopy);
    EXPECT_EQ(damagedCopy->way, HcdKeyWay::CipherChain);

    // Another code for step B or D breaks the first way; the copy reads it.
    for (const std::size_t offset : {std::size_t{28}, std::size_t{32}}) {
        SCOPED_TRACE(offset);
        const auto recoded = openChanged([&](tagHcdHeader& h) {
            // The offset serves as a label for the trace and selects the field; the change goes
            // through the header's member, not through the raw bytes.
            std::uint32_t& code = offset == 28 ? h.firstCipherVariant : h.chainVariant;
            code = otherCode(code);
        });
        ASSERT_TRUE(recoded);
        EXPECT_EQ(recoded->way, HcdKeyWay::HiddenCopy);
        EXPECT_EQ(recoded->directory, made.directory);
        tagDataBufferInfo read;
        // Only the header was changed, so the records in made.bytes are the same ones. Reading one
        // shows that the recovered table is good for parts and not just for the directory.
        ASSERT_TRUE(
            ReadHcdPartRecord(made.bytes, recoded->keyBlock, recoded->directory.entries[2], read));
        EXPECT_TRUE(std::ranges::equal(read.bytes(), parts[2].data));
    }

    // Both ways broken.
    EXPECT_FALSE(openChanged([&](tagHcdHeader& h) {
        // The first change breaks the chain, the second sends the recovery to the wrong places in
        // area D.
        h.chainVariant = otherCode(h.chainVariant);
        h.hiddenCopyVariant = otherCode(h.hiddenCopyVariant);
    }));
    std::vector<std::uint8_t> scrambledDirectory = made.bytes;
    // The header is intact here, so both ways still have their keys. Byte 100 lies in the third
    // slot, which covers bytes 80-111 after a 16-byte head and two slots of 32 bytes.
    scrambledDirectory[HcdDirectoryOffset + 100] ^= 0x01;
    EXPECT_FALSE(OpenHcdDirectory(scrambledDirectory));
    EXPECT_FALSE(OpenHcdDirectory(std::span(made.bytes).first(HcdMinimumFileSize - 1)));
}

TEST(HcdDirectory, CountsOutside1To32AreRefusedAndShorterDirectoriesRead) {
    HcdTestFile made = makeHcdTestFile(mandatoryParts());
    const auto withDirectory = [&made](const HcdDirectoryBytes& plain) {
        HcdDirectoryBytes scrambled = plain;
        // Scrambling with the file's own key block lets OpenHcdDirectory undo it, so the outcome
        // depends on the plain directory handed in.
        ScrambleWords(made.keyBlock, 0, HcdDefaultVariant, scrambled);
        std::vector<std::uint8_t> bytes = made.bytes;
        std::copy(scrambled.begin(), scrambled.end(), bytes.begin() + HcdDirectoryOffset);
        return OpenHcdDirectory(bytes);
    };
    // The two values just outside the range, and the largest one, for which 16 + 32 x count no
    // longer fits into 32 bits.
    for (const std::uint32_t count : {0u, 33u, 0xFFFFFFFFu}) {
        tagHcdDirectory directory = made.directory;
        directory.entryCount = count;
        EXPECT_FALSE(withDirectory(EncodeHcdDirectory(directory))) << count;
    }

    // Three slots, their sum right behind them; what follows is not read.
    tagHcdDirectory three = made.directory;
    three.entryCount = 3;
    HcdDirectoryBytes plain = EncodeHcdDirectory(three);
    // The sum covers 16 + 3 x 32 = 112 bytes and is stored low byte first in bytes 112-115. It
    // must be taken after the encoding, since the entry count is among the summed bytes.
    const std::uint32_t sum = WordSum(std::span(plain).first(16 + 3 * 32));
    for (std::size_t i = 0; i < 4; ++i) {
        plain[16 + 3 * 32 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    }
    // Filler from byte 116 on would upset a reader that still summed or parsed the full 32 slots.
    std::fill(plain.begin() + 16 + 3 * 32 + 4, plain.end(), std::uint8_t{0xAB});
    const std::optional<HcdDirectoryAccess> access = withDirectory(plain);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->directory, three);
}

namespace {

// A header whose key areas hold fixed words, so that its key block is the
// same in every build.
tagHcdHeader fixedHeader(std::uint32_t variant) {
    tagHcdHeader header;
    std::uint32_t word = 1;
    // The word is captured by reference, so one sequence runs on through the four areas. The order
    // of the fill calls below is therefore part of the known answers.
    const auto fill = [&word](auto& area) {
        for (auto& value : area) {
            // Starting from 1 this gives 7936, then 62671. Values stay below 65535, so the product
            // fits into 32 bits and the cast loses nothing.
            word = (word * 7919 + 17) % 65535;
            value = static_cast<std::uint16_t>(word);
        }
    };
    fill(header.keyAreaA);
    fill(header.keyAreaB);
    fill(header.keyAreaC);
    fill(header.keyAreaD);
    header.fileLength = 9000;
    header.fileLengthCopy = 9000;
    header.creationDay = 45457;
    header.pickVariant = variant;
    header.hiddenCopyVariant = variant;
    header.firstCipherVariant = variant;
    header.chainVariant = variant;
    return header;
}

// Gives two lower-case digits per byte, the form in which the known answers are written.
QByteArray hexOf(const HcdKeyBlock& keyBlock) {
    return QByteArray(reinterpret_cast<const char*>(keyBlock.data()),
                      static_cast<qsizetype>(keyBlock.size()))
        .toHex();
}

}  // namespace

// Files written earlier must keep opening: the position rules and the cipher
// chain may not change, which these known answers pin.
TEST(HcdKeySteps, KnownAnswersPinThePositionRules) {
    struct Case {
        std::uint32_t variant;
        const char* keyBlock;
    };
    // Each answer is 96 bytes in three strings of 32: the first holds the bytes in front of the
    // table, the other two the table.
    const Case cases[] = {
        {0x12345678,
         "4c2b071e6c311fe02d5910883d43c7297353698e42185d6e381c12cb7c9f8031"
         "68f73aba14fedc9da7395cfcaac9fc63bb7b5402faf64394d3d3e2f315bf95cf"
         "785503b79a6c759d822b9a15d55f1f6855052cdcf0c57c527d8706bd042c0d4b"},
        {0x01010109,
         "632a89ce2728488601559dc02c25e8321944b8ec17a126da36fb83b2bcf6f23a"
         "22c644afe2f8cf1f31319ea984cab4f4d1f6d716e2dbb303069bd169e65b8ab1"
         "34ddd2f1ccdbcf9ab365c3b1b7c6925436bae9f5a9ba2c2995ab3023b1eacce0"},
        {0x01010209,
         "8d604233f5c3cfa46ff49cdaed8aeb0bce710b292ecddb69a818439e38e7710b"
         "c8c83c3950c95cfaee13ad6c287b36f46059f9a2e57ec4c7364a7243e380f5b0"
         "4e24fb6ad3d897cc4c61c64b8351180639954d0e8bc8b38c2b5ac4b2ee96cbd5"},
        {0x01010309,
         "7b18c5bc3a3bb11031aa198187072c1b2d103a14b96089020d0afa125fde6595"
         "04d49d38bc4bb322ff29ec0c1e91c93d7d31bc12376b0da5ef49766320999a6c"
         "f5e2241dac9673a403ed0dc5011d9ddf9b6c21a9fa511515efdf764c7539d707"},
    };
    for (const Case& c : cases) {
        tagHcdHeader header = fixedHeader(c.variant);
        // Runs first because it writes the copy that the next line reads back from the same
        // header.
        EXPECT_EQ(hexOf(RunHcdKeySteps(header)), QByteArray(c.keyBlock)) << std::hex << c.variant;
        // Skipping 64 hex digits skips 32 bytes, which leaves the table.
        EXPECT_EQ(hexOf(RecoverHcdKeyBlock(header)).mid(64), QByteArray(c.keyBlock).mid(64));
    }
}
