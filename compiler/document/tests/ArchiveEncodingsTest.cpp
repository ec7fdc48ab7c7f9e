/*
 * Checks the two encodings the document reader borrows, byte blocks and glove chain steps, by
 * writing a value, comparing the exact bytes and reading them back. A last test covers how a
 * single chain part turns numbers and flags into its fields.
 */
#include "compiler/document/ArchiveEncodings.h"
#include "compiler/records/GlovesChain.h"
#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Blocks = std::array<std::uint8_t, compile::ByteBlocksBytes>;

QByteArray Stored(const Blocks& blocks) {
    platform::ArchiveWriter out;
    compile::SerializeByteBlocks(out, std::span(blocks));
    return out.data();
}

TEST(ArchiveEncodings, EachTableIsStoredUpToItsLastByteThatIsNotZero) {
    Blocks blocks{};
    blocks[128] = 6;        // the second table: its first byte only
    blocks[256 + 127] = 1;  // the third: its last byte
    const QByteArray stored = Stored(blocks);
    // An empty table is the single byte 255; otherwise the index of the last byte that is not zero
    // comes first. That gives 1 for the first table, 2 for the second, 1 + 128 for the third and 1
    // for the last.
    EXPECT_EQ(stored.size(), 1 + 2 + 129 + 1);
    EXPECT_EQ(stored.left(3), QByteArray("\xFF\x00\x06", 3));
    EXPECT_EQ(static_cast<std::uint8_t>(stored[3]), 127);
    EXPECT_EQ(static_cast<std::uint8_t>(stored.back()), 255) << "an all-zero table is one byte";

    Blocks loaded;
    // Filled with another value so that zeros the read fails to write would show.
    loaded.fill(0xAA);
    platform::ArchiveReader in(stored);
    compile::SerializeByteBlocks(in, std::span(loaded));
    EXPECT_EQ(loaded, blocks);
    EXPECT_TRUE(in.atEnd());
}

TEST(ArchiveEncodings, ACountByteBeyondTheTableIsRefused) {
    // 0x80 is the first index past a table of 128 bytes. The 200 bytes behind it would suffice for
    // 129, so that refusal cannot come from missing data.
    for (const char count : {'\x80', '\xFE'}) {
        QByteArray stored(1, count);
        stored.append(200, '\x01');
        platform::ArchiveReader in(stored);
        Blocks loaded{};
        EXPECT_THROW(compile::SerializeByteBlocks(in, std::span(loaded)), platform::ArchiveError);
    }
}

TEST(ArchiveEncodings, AGlovesChainStepRoundTripsPartByPart) {
    compile::tagGlovesChainStep step;
    for (std::size_t action = 0; action < step.actions.size(); ++action) {
        for (compile::tagGlovesChainPart& part : step.actions[action].parts) {
            part.bytes = {1, static_cast<std::uint8_t>(action), 3, 4};
            part.value1 = static_cast<std::int16_t>(-static_cast<int>(action));
            part.value2 = 0x1234;
        }
    }
    platform::ArchiveWriter out;
    compile::SerializeElementTable(out, step);
    ASSERT_EQ(out.data().size(), 768);
    // Both values are stored low byte first, hence 0x1234 as 34 12.
    EXPECT_EQ(out.data().left(8), QByteArray("\x01\x00\x03\x04\x00\x00\x34\x12", 8));

    compile::tagGlovesChainStep loaded;
    platform::ArchiveReader in(out.data());
    compile::SerializeElementTable(in, loaded);
    EXPECT_EQ(loaded, step);
}

TEST(GlovesChainPart, ValuesAreTenthsTruncatedTowardZeroAndFlagsAreBitsOfByteOne) {
    compile::tagGlovesChainPart part;
    part.SetValue1(-0.35);
    // -0.35 gives -3.5 tenths, cut to -3 and not rounded to -4.
    EXPECT_EQ(part.value1, -3);
    part.SetValue2(12.39);
    EXPECT_EQ(part.value2, 123);
    EXPECT_DOUBLE_EQ(part.GetValue1(), -0.3);
    part.SetValue1(1e300);
    EXPECT_EQ(part.value1, 0) << "a value with no 16-bit form";
    // Binary 100 sets bit 2 alone.
    part.bytes[1] = 0b100;
    EXPECT_TRUE(part.TestFlag(2));
    EXPECT_FALSE(part.TestFlag(1));
    part.Reset();
    EXPECT_EQ(part, compile::tagGlovesChainPart{});
}

}  // namespace
