/*
 * Writes and reads lists of name and value pairs through in-memory archives, and pins down where a
 * list ends: only the empty name together with -1 closes it, and input that stops earlier is an
 * error.
 */
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairs.h"

#include <gtest/gtest.h>

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

namespace {

TEST(ValuePairs, AListReadsBackUpToItsEndPairWithTheLaterOfTwoNamesKept) {
    ArchiveWriter writer;
    platform::writeValuePair(writer, u"PreCheck", 0);
    platform::writeValuePair(writer, u"压缩", -7);
    platform::writeValuePair(writer, u"PreCheck", 3);
    platform::writeEndPair(writer);
    writer.writeU8(0x55);  // what follows the list is not read

    ArchiveReader reader(writer.data());
    // PreCheck was written with 0 and then with 3, so 3 stays. The one byte left over shows that
    // reading stopped right behind the end pair.
    EXPECT_EQ(platform::readValuePairs(reader),
              (platform::ValuePairs{{u"PreCheck"_qs, 3}, {u"压缩"_qs, -7}}));
    EXPECT_EQ(reader.remaining(), 1);
}

TEST(ValuePairs, TheEndPairIsTheEmptyWideNameAndMinusOne) {
    ArchiveWriter writer;
    platform::writeEndPair(writer);
    // The mark and a zero length take four bytes, and -1 as a 32-bit value takes the other four.
    EXPECT_EQ(writer.data(), QByteArray::fromHex("fffeff00ffffffff"));
}

TEST(ValuePairs, SingleByteNamesAreReadAndAnEmptyNameWithAnotherValueIsNoEnd) {
    // "Ab" = 5 in the single-byte form, ("", 0), then the end pair.
    ArchiveReader reader(
        QByteArray::fromHex("02416205000000"
                            "fffeff0000000000"
                            "fffeff00ffffffff"));
    // The middle pair has the empty name but the value 0, so it is stored like any other and
    // reading goes on. Ending on the name alone would lose it and leave the real end pair unread.
    EXPECT_EQ(platform::readValuePairs(reader),
              (platform::ValuePairs{{u"Ab"_qs, 5}, {QString(), 0}}));
}

TEST(ValuePairs, AListWithoutItsEndPairIsRefused) {
    ArchiveWriter writer;
    platform::writeValuePair(writer, u"PreCheck", 1);
    // The pair takes 24 bytes. Cut at 24, the list stops cleanly between pairs; cut at 23, it
    // stops inside the value. Both must throw rather than return the pairs read so far.
    for (qsizetype cut : {writer.data().size(), writer.data().size() - 1}) {
        ArchiveReader reader(writer.data().first(cut));
        EXPECT_THROW(platform::readValuePairs(reader), ArchiveError) << cut;
    }
}

}  // namespace
