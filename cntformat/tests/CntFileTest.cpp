/*
 * Checks how whole CNT files are written, read back and given a valid checksum, all in memory. The
 * tests build bytes from sample pages, then cut, extend or alter them. In the checksum tests
 * CompleteCntHeader has to run first: it puts the action flag and checksum into the bytes that
 * HasValidCntChecksum and ReadCntFile then judge.
 */
#include "cntformat/CntFile.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using cntfile::Bytes;
using cntfile::CntFile;
using cntfile::tagPellokCntHeader;
using cntfile::tagPellokCntPage;

namespace {

// The row number fills all three knitRow entries, so pages of different rows compare unequal. Left
// as built, the page counts as plain and keeps the action flag at 1.
tagPellokCntPage pageOfRow(std::uint16_t row) {
    tagPellokCntPage page;
    page.systems[0].front = {1, 8, 0x0002, 8, 0x8000};
    page.carrierWord = {0x0180, 0x0081, 0x0081, 0};
    page.knitRow = {row, row, row};
    page.intarsia = tagPellokCntPage::IntarsiaNone;
    page.bothBedsMark = 0x80;
    page.funcLine18Item1 = 1;
    return page;
}

Bytes fileOf(std::vector<tagPellokCntPage> pages) {
    return *cntfile::WriteCntFile({tagPellokCntHeader::ForCompile(false, true), std::move(pages)});
}

// Unsigned addition wraps modulo 2^32, which is what lets non-zero dwords add up to 0.
std::uint32_t sumOfDwords(const Bytes& file) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at + 4 <= file.size(); at += 4) {
        sum += platform::loadLe32(file, at);
    }
    return sum;
}

TEST(CntReader, StopsAfterTheEndMark) {
    auto last = pageOfRow(2);
    last.end = 1;
    Bytes file = fileOf({pageOfRow(1), last, pageOfRow(3)});
    const auto cnt = cntfile::ReadCntFile(file);
    ASSERT_TRUE(cnt.has_value());
    EXPECT_EQ(cnt->header, tagPellokCntHeader::ForCompile(false, true));
    ASSERT_EQ(cnt->pages.size(), 2u);
    EXPECT_EQ(cnt->pages[1], last);
}

TEST(CntReader, WithoutEndMarkReadsWholePagesToTheEnd) {
    Bytes file = fileOf({pageOfRow(1), pageOfRow(2)});
    file.insert(file.end(), 127, 0xFF);  // a cut-off third page
    const auto cnt = cntfile::ReadCntFile(file);
    ASSERT_TRUE(cnt.has_value());
    EXPECT_EQ(cnt->pages, (std::vector{pageOfRow(1), pageOfRow(2)}));

    // A header alone is a valid file with no pages, while one byte less cannot hold the header.
    EXPECT_TRUE(cntfile::ReadCntFile(Bytes(128, 0))->pages.empty());
    EXPECT_FALSE(cntfile::ReadCntFile(Bytes(127, 0)).has_value());
    EXPECT_FALSE(cntfile::ReadCntFile({}).has_value());
}

TEST(CntWriter, RefusesMorePagesThanNumbersAllow) {
    CntFile cnt;
    cnt.pages.resize(cntfile::CntPageLimit + 1);
    const auto written = cntfile::WriteCntFile(cnt);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.limit(), cntfile::FormatLimit::CntTooManyPages);
}

TEST(CntChecksum, AllDwordsSumToZero) {
    Bytes file = fileOf({pageOfRow(1), pageOfRow(2), pageOfRow(3), pageOfRow(4)});
    ASSERT_TRUE(cntfile::CompleteCntHeader(file));
    EXPECT_EQ(sumOfDwords(file), 0u);
    EXPECT_TRUE(cntfile::HasValidCntChecksum(file));

    const auto header = cntfile::ReadCntFile(file)->header;
    EXPECT_EQ(header.actionFlag, 1u);
    EXPECT_EQ(header.oneByOne, 1u);  // the other words are kept
    EXPECT_EQ(header.word6, cntfile::HeaderWord6);

    // Byte 300 is the low byte of a dword in the second page (bytes 256 to 383), so flipping its
    // bit 0 moves the sum by exactly 1.
    file[300] ^= 0x01;
    EXPECT_FALSE(cntfile::HasValidCntChecksum(file));
    ASSERT_TRUE(cntfile::CompleteCntHeader(file));  // a saved edit recomputes over the old sum
    EXPECT_TRUE(cntfile::HasValidCntChecksum(file));
}

TEST(CntChecksum, CountsWholePagesOnly) {
    Bytes file = fileOf({pageOfRow(1)});
    file.insert(file.end(), {1, 2, 3, 4, 5});
    ASSERT_TRUE(cntfile::CompleteCntHeader(file));
    EXPECT_TRUE(cntfile::HasValidCntChecksum(file));

    Bytes tooShort(100, 0);
    EXPECT_FALSE(cntfile::CompleteCntHeader(tooShort));
    EXPECT_EQ(tooShort, Bytes(100, 0));
    EXPECT_FALSE(cntfile::HasValidCntChecksum(tooShort));
}

TEST(CntChecksum, ActionFlagRules) {
    struct Case {
        const char* name;
        std::size_t system;  // 0-based area
        std::uint8_t front;
        std::uint16_t frontSelect0;
        std::uint8_t back;
        bool plain;
    };
    // In the first three areas codes 7, 11, 14 and 15 clear the flag, and so does code 1 when
    // front and back both have it. Code 13 depends on its select word: 0x0001 clears the flag, but
    // 0x8000, bit 15 alone, does not.
    const Case cases[] = {
        {"knit only", 0, 8, 0x0002, 8, true},
        {"code 7", 1, 8, 0, 7, false},
        {"code 11", 2, 11, 0, 0, false},
        {"code 14", 0, 0, 0, 14, false},
        {"code 15", 1, 15, 0, 0, false},
        {"code 13 selecting", 2, 13, 0x0001, 0, false},
        {"code 13 selecting nothing", 0, 13, 0x8000, 0, true},
        {"both halves transfer", 1, 1, 0, 1, false},
        {"one half transfer", 1, 1, 0, 8, true},
        {"code 7 in the fourth area", 3, 7, 0, 7, true},
    };
    for (const Case& c : cases) {
        // The special page sits between two plain ones, so the scan must go past the first page
        // and keep its finding through the last.
        auto special = pageOfRow(2);
        special.systems[c.system].front.actionCode = c.front;
        special.systems[c.system].front.selectWord0 = c.frontSelect0;
        special.systems[c.system].back.actionCode = c.back;
        Bytes file = fileOf({pageOfRow(1), special, pageOfRow(3)});
        ASSERT_TRUE(cntfile::CompleteCntHeader(file));
        EXPECT_EQ(cntfile::ReadCntFile(file)->header.actionFlag, c.plain ? 1u : 0u) << c.name;
        // The flag is part of the summed bytes, so the checksum must be taken after the flag is
        // set.
        EXPECT_TRUE(cntfile::HasValidCntChecksum(file)) << c.name;
    }
}

TEST(CntChecksum, ActionFlagReadsTheCodeAsUsed) {
    auto page = pageOfRow(1);
    // Only the built code becomes 7; the code as used stays 8 and decides the flag.
    page.systems[0].front.actionCodeBuilt = 7;
    Bytes file = fileOf({page});
    ASSERT_TRUE(cntfile::CompleteCntHeader(file));
    EXPECT_EQ(cntfile::ReadCntFile(file)->header.actionFlag, 1u);
}

}  // namespace
