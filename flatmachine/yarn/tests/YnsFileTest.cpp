// The yarn settings file: what our writer makes, and hand-made files of
// another version, of fewer or more pages, and cut short.
#include "flatmachine/yarn/YnsFile.h"

#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmar::kYarnPageUsedBytes;
using velmar::ReadYnsFile;
using velmar::YarnPage;
using velmar::YnsFileBytes;
using velmar::YnsReadStatus;

// Pages whose every byte says its page and place, so that a page read into
// the wrong place or a byte beyond 256 taken from the file shows.
std::vector<YarnPage> YnsFileNumberedPages(std::size_t count, std::uint8_t seed) {
    // The value is the low byte of seed + 7 * page + place: with seed 1, page 1 starts at 8, and
    // byte 255 of page 0 wraps round to 0. The step of 7 between pages makes a page shifted by one
    // show at every byte.
    std::vector<YarnPage> pages(count);
    for (std::size_t page = 0; page < count; ++page) {
        for (std::size_t at = 0; at < pages[page].size(); ++at) {
            pages[page][at] = static_cast<std::uint8_t>(seed + page * 7 + at);
        }
    }
    return pages;
}

// A file by hand: the two numbers, then `bytes` bytes of page data, all 0xAB.
QByteArray HandMade(std::int32_t version, std::int32_t count, qsizetype bytes) {
    // The count and the amount of data are independent here, so a file can announce more pages
    // than it carries. With `bytes` 0 only the eight bytes of the two numbers remain.
    platform::ArchiveWriter file;
    file.writeI32(version);
    file.writeI32(count);
    file.writeBytes(QByteArray(bytes, '\xAB'));
    return file.data();
}

TEST(YnsFile, ThirtyTwoPagesWriteTheirUsedBytesAndReadBack) {
    const std::vector<YarnPage> written = YnsFileNumberedPages(32, 1);
    const QByteArray file = YnsFileBytes(written);
    // 8 bytes of version and count, then 32 pages of 256 bytes: 8 + 8192 = 8200.
    ASSERT_EQ(file.size(), 8200);
    // Both numbers are little-endian: 00 01 00 00 is version 256, 20 00 00 00 is 32 pages.
    EXPECT_EQ(file.left(8), QByteArray::fromHex("0001000020000000"));
    // Page 1 follows directly on the 256 used bytes of page 0, so the page's tail is not in the
    // file.
    EXPECT_EQ(static_cast<std::uint8_t>(file[8 + 256]), written[1][0]);

    // Seeds 99 and 1 differ by 98 at the same page and place, so a byte left unread cannot pass
    // for one read.
    const std::vector<YarnPage> before = YnsFileNumberedPages(32, 99);
    std::vector<YarnPage> read = before;
    ASSERT_EQ(ReadYnsFile(file, read), YnsReadStatus::Read);
    for (std::size_t page = 0; page < read.size(); ++page) {
        for (std::size_t at = 0; at < read[page].size(); ++at) {
            const std::uint8_t expected =
                at < kYarnPageUsedBytes ? written[page][at] : before[page][at];
            ASSERT_EQ(read[page][at], expected) << "page " << page << " byte " << at;
        }
    }
}

TEST(YnsFile, HandMadeFilesReadWhatTheyHoldOrChangeNothing) {
    constexpr qsizetype kPage = 256;
    // A short file changes no page, even one it holds whole: the file cut in the second page
    // carries all of the first, yet `pagesRead` is 0. What counts as short depends on the list
    // too: five pages announced with data for three is enough for a list of three.
    const struct {
        const char* name;
        QByteArray file;
        YnsReadStatus status;
        std::size_t pagesRead;  // of a list of three
    } cases[] = {
        {.name = "another version",
         .file = HandMade(257, 3, 3 * kPage),
         .status = YnsReadStatus::OtherVersion,
         .pagesRead = 0},
        {.name = "fewer pages than the list",
         .file = HandMade(256, 2, 2 * kPage),
         .status = YnsReadStatus::Read,
         .pagesRead = 2},
        {.name = "more pages than the list, the rest unread",
         .file = HandMade(256, 5, 5 * kPage),
         .status = YnsReadStatus::Read,
         .pagesRead = 3},
        {.name = "more pages announced than the list, the list's there",
         .file = HandMade(256, 5, 3 * kPage),
         .status = YnsReadStatus::Read,
         .pagesRead = 3},
        {.name = "cut short in the second page",
         .file = HandMade(256, 2, kPage + 100),
         .status = YnsReadStatus::Short,
         .pagesRead = 0},
        {.name = "cut short in the count",
         .file = HandMade(256, 2, 0).left(6),
         .status = YnsReadStatus::Short,
         .pagesRead = 0},
        {.name = "no count at all",
         .file = QByteArray::fromHex("000100"),
         .status = YnsReadStatus::Short,
         .pagesRead = 0},
        {.name = "a negative count announces nothing",
         .file = HandMade(256, -1, kPage),
         .status = YnsReadStatus::Read,
         .pagesRead = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<YarnPage> before = YnsFileNumberedPages(3, 5);
        std::vector<YarnPage> pages = before;
        // The status is only expected, not asserted, so the pages are still compared when it is
        // wrong.
        EXPECT_EQ(ReadYnsFile(c.file, pages), c.status);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            YarnPage expected = before[page];
            if (page < c.pagesRead) {
                // Only the used bytes turn to 0xAB; the page's tail must keep its numbering even
                // in a page that was read.
                std::fill_n(expected.begin(), kYarnPageUsedBytes, 0xAB);
            }
            EXPECT_EQ(pages[page], expected) << "page " << page;
        }
    }
}

}  // namespace
