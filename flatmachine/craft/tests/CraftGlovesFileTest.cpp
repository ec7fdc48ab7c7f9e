// The gloves craft file, its parameter block and the gloves parameter file.
#include "flatmachine/craft/gloves/CraftGlovesFile.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <utility>
#include <vector>

namespace {

using velmar::tagCraftGlovesData;

// The files store their numbers little-endian, so this reads them the same way on any host. The
// offset is not checked: four bytes must exist from it on.
std::uint32_t U32At(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

// The array is taken by value, so writing through data() detaches it and the caller's bytes stay
// as they were. One good file can therefore serve several broken cases.
QByteArray WithU32(QByteArray bytes, int offset, std::uint32_t value) {
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// Each filled row gets its own Width, 10 for row 0 up to 17 for row 7, so a row that is lost or
// moved shows in a comparison.
tagCraftGlovesData Glove() {
    tagCraftGlovesData data;
    for (int i = 0; i < velmar::kGlovesParts; ++i) {
        data.parts[static_cast<std::size_t>(i)] = {
            .Width = static_cast<std::uint16_t>(10 + i), .Height = 20, .Yarn = 2, .Overlap = 1};
    }
    data.PatternWidth = 300;
    data.NarrowNeedle = 2;
    return data;
}

using CraftGlovesFile = StartedStore;

TEST_F(CraftGlovesFile, ACraftFileIsTheMagicTheVersionTheRecordAndTheBlock) {
    tagCraftGlovesData data = Glove();
    // A count other than 8 shows that the writer does not take the stored count from this field.
    data.PartCount = 3;
    const QByteArray block = velmar::CraftGlovesParameterBlock();
    const QByteArray file = velmar::WriteCraftGlovesFile(data, block);
    // The layout checked here is the magic in bytes 0 to 3, the version at 4, a record of 240
    // bytes from 8 and the block from 248 to the end. Offsets 160 and 164 count from the start of
    // the record.
    EXPECT_TRUE(file.startsWith("HWGC"));
    EXPECT_EQ(U32At(file, 4), 19u);
    EXPECT_EQ(U32At(file, 8 + 160), 8u) << "the writer always writes 8 parts";
    EXPECT_EQ(U32At(file, 8 + 164), static_cast<std::uint32_t>(block.size()));
    EXPECT_EQ(file.mid(8 + 240), block);

    const auto read = velmar::ReadCraftGlovesFile(file);
    ASSERT_TRUE(read);
    // The writer replaces the part count and the block length, so the expected record takes both
    // before the whole structs are compared.
    data.PartCount = 8;
    data.BlockLength = static_cast<std::uint32_t>(block.size());
    EXPECT_EQ(read->data, data);
    EXPECT_EQ(read->block, block);

    // A block of length 0 is valid: the file then ends with its record, and the result holds an
    // empty block instead of being no result.
    const auto empty = velmar::ReadCraftGlovesFile(velmar::WriteCraftGlovesFile(Glove(), {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->block.isEmpty());
}

TEST_F(CraftGlovesFile, APartCountFillsThatManyRowsAndClearsTheRest) {
    const QByteArray file = velmar::WriteCraftGlovesFile(Glove(), {});
    // Each pair is the stored count and the rows expected from it. A count above 8 is cut to 8 and
    // does not make the file invalid, not even 0xFFFFFFFF, which would be -1 as a signed number.
    for (const auto& [count, filled] : {std::pair{3u, 3}, {0u, 0}, {9u, 8}, {0xFFFFFFFFu, 8}}) {
        const auto read = velmar::ReadCraftGlovesFile(WithU32(file, 8 + 160, count));
        ASSERT_TRUE(read) << count;
        EXPECT_EQ(velmar::CraftGlovesFilledParts(read->data), filled) << count;
        for (int i = 0; i < tagCraftGlovesData::kPartSlots; ++i) {
            const auto& part = read->data.parts[static_cast<std::size_t>(i)];
            EXPECT_EQ(part.Width, i < filled ? 10 + i : 0) << count << " row " << i;
        }
    }
}

TEST_F(CraftGlovesFile, ABrokenCraftFileGivesNothing) {
    const QByteArray good =
        velmar::WriteCraftGlovesFile(Glove(), velmar::CraftGlovesParameterBlock());
    // Each case spoils one thing in a good file. The short record ends at 247 bytes, one too few
    // for header and record. The length 0xFFFFFFFF added to 248 in 32 bits would wrap to 247 and
    // seem to fit, so the reader's bound check must not wrap.
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"empty", {}},
        {"another magic", QByteArray("HWGX") + good.mid(4)},
        {"another version", WithU32(good, 4, 18)},
        {"short record", good.first(8 + 239)},
        {"short block", good.chopped(1)},
        {"block past the end", WithU32(good, 8 + 164, 0xFFFFFFFF)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(velmar::ReadCraftGlovesFile(bytes)) << name;
    }
}

TEST_F(CraftGlovesFile, TheBlockCarriesEveryKeyAndAppliesOnlyKnownValuesThatFit) {
    SetCraftGlovesParameters(CraftGlovesStitchKnit, 9);
    const QByteArray block = velmar::CraftGlovesParameterBlock();
    EXPECT_TRUE(block.endsWith(QByteArray::fromHex("FFFEFF0000000000")));
    // The store is changed after the block was made, so the 9 found below can only have come out
    // of the block.
    SetCraftGlovesParameters(CraftGlovesStitchKnit, 2);
    auto pairs = velmar::ReadCraftGlovesBlockPairs(block);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->size(), 26u);
    (*pairs)[QStringLiteral("NoSuchKey")] = 500;
    // The unknown key is skipped without failing the call, although its 500 would be refused for a
    // known key.
    EXPECT_TRUE(velmar::ReadCraftGlovesPairs(*pairs));
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchKnit), 9);

    // The 3 would fit by itself, but the 300 beside it refuses the whole set, so StitchKnit keeps
    // its 9.
    const platform::ValuePairs tooLarge{{QStringLiteral("StitchKnit"), 3},
                                        {QStringLiteral("SinkClip"), 300}};
    EXPECT_FALSE(velmar::ReadCraftGlovesPairs(tooLarge));
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchKnit), 9) << "nothing is applied";
}

TEST_F(CraftGlovesFile, AParameterFileFramesItsBlock) {
    const QByteArray block = velmar::CraftGlovesParameterBlock();
    // The header takes 12 bytes: magic, version and block length, four bytes each. The block
    // follows and runs to the end.
    const QByteArray file = velmar::WriteCraftGlovesParameterFile(block);
    EXPECT_TRUE(file.startsWith("HPGC"));
    EXPECT_EQ(U32At(file, 4), 0x20130412u);
    EXPECT_EQ(U32At(file, 8), static_cast<std::uint32_t>(block.size()));
    EXPECT_EQ(file.mid(12), block);
    EXPECT_EQ(velmar::ReadCraftGlovesParameterFile(file), block);
    EXPECT_FALSE(velmar::ReadCraftGlovesParameterFile(file.chopped(1)));
    EXPECT_FALSE(velmar::ReadCraftGlovesParameterFile(WithU32(file, 4, 0x20130202)));
    EXPECT_FALSE(velmar::ReadCraftGlovesParameterFile(WithU32(file, 8, 0xFFFFFFFF)));
}

TEST_F(CraftGlovesFile, TheDefaultGloveLivesBesideTheDefaultCraftBill) {
    SetMainStringParameters(MainTempPath, QStringLiteral("/tmp/somewhere"));
    EXPECT_EQ(velmar::DefaultCraftGlovesPath(), QStringLiteral("/tmp/somewhere/DEFAULT.CGW"));
}

}  // namespace
