/*
 * Checks the shortcut file reader and writer against byte arrays spelled out as 32-bit integers. A
 * file is a version, a record count, then the records. Version 257 stores nine integers a record,
 * four fields and five of reserve; version 256 stores eight, without the fourth field.
 */
#include "language/ShortcutFile.h"
#include "language/tests/Int32Bytes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using lexicor::ShortcutRecord;
using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

std::vector<ShortcutRecord> read(const QByteArray& bytes) {
    ArchiveReader archive(bytes);
    return lexicor::readShortcutFile(archive);
}

TEST(ShortcutFileTest, WritesVersion257RecordsWithZeroedReserve) {
    ArchiveWriter archive;
    lexicor::writeShortcutFile(archive, {{65, 3, 40100, 0}, {116, 9, 45060, 2}});
    EXPECT_EQ(archive.data(), int32s({257, 2,                           //
                                      65,  3, 40100, 0, 0, 0, 0, 0, 0,  //
                                      116, 9, 45060, 2, 0, 0, 0, 0, 0}));

    ArchiveWriter empty;
    lexicor::writeShortcutFile(empty, {});
    EXPECT_EQ(empty.data(), int32s({257, 0}));
}

TEST(ShortcutFileTest, ReadsBothVersionsAndIgnoresTheReserve) {
    // Two header integers and one record of eight make 10 * 4 = 40 bytes. The fourth field is not
    // stored, so it comes back as 0 and not as the first 7 of the reserve.
    const QByteArray version256 = int32s({256, 1, 27, 3, 45100, 7, 7, 7, 7, 7});
    ASSERT_EQ(version256.size(), 40);
    EXPECT_EQ(read(version256), (std::vector<ShortcutRecord>{{27, 3, 45100, 0}}));

    EXPECT_EQ(
        read(int32s({257, 2, 65, 3, 40100, 0, 1, 2, 3, 4, 5, 116, 9, 45060, 2, 0, 0, 0, 0, 0})),
        (std::vector<ShortcutRecord>{{65, 3, 40100, 0}, {116, 9, 45060, 2}}));
    EXPECT_TRUE(read(int32s({257, 0})).empty());
    // A negative count reads as no records, not as an error.
    EXPECT_TRUE(read(int32s({256, -5})).empty());
}

TEST(ShortcutFileTest, RefusesOtherVersionsAndFilesShorterThanTheirCount) {
    // The version is judged before the records, and a count is held against the bytes that follow:
    // two records need 18 integers, but "one record short" has nine.
    const struct {
        const char* what;
        QByteArray bytes;
        ArchiveError::Cause cause;
    } refused[] = {
        {"version 258", int32s({258, 0}), ArchiveError::Cause::BadFormat},
        {"version 0", int32s({0, 0}), ArchiveError::Cause::BadFormat},
        {"no count", int32s({257}), ArchiveError::Cause::EndOfFile},
        {"empty file", {}, ArchiveError::Cause::EndOfFile},
        {"one record short", int32s({257, 2, 65, 3, 40100, 0, 0, 0, 0, 0, 0}),
         ArchiveError::Cause::EndOfFile},
        // A version-256 record under a version-257 header.
        {"record cut short", int32s({257, 1, 65, 3, 40100, 0, 0, 0, 0, 0}),
         ArchiveError::Cause::EndOfFile},
        {"huge count", int32s({257, 0x7FFFFFFF, 65, 3, 40100, 0, 0, 0, 0, 0, 0}),
         ArchiveError::Cause::EndOfFile},
    };
    for (const auto& file : refused) {
        try {
            read(file.bytes);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << file.what << " was read";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.cause(), file.cause) << file.what;
        }
    }
}

}  // namespace
