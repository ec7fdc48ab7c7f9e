/*
 * Pins the byte layout of the 128-byte header and page records and the helpers that work on single
 * systems. Records are decoded with FromBytes, compared field by field and encoded again with
 * ToBytes, so a wrong offset shows in one direction or the other. The system tests move one
 * system's values between a page and a tagPellokSysPage through GetSysPage and SetSysPage, which
 * count systems from 1 while the page's arrays count from 0. The last test covers the order in
 * which three system values are picked.
 */
#include "cntformat/CntRecords.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

using cntfile::CntRecord;
using cntfile::tagPellokCntHeader;
using cntfile::tagPellokCntPage;
using cntfile::tagPellokSysPage;
using platform::storeLe16;

namespace {

TEST(CntHeader, CompileHeaderBytes) {
    CntRecord expected{};
    // As little-endian dwords these are the mark, 1, 0, 1, 2, 0 and 0x03131010; the other 100
    // bytes stay zero.
    const std::array<std::uint8_t, 28> head{'C', 'X', 0, 0, 1,    0,    0,    0,   0, 0,
                                            0,   0,   1, 0, 0,    0,    2,    0,   0, 0,
                                            0,   0,   0, 0, 0x10, 0x10, 0x13, 0x03};
    std::copy(head.begin(), head.end(), expected.begin());
    EXPECT_EQ(tagPellokCntHeader::ForCompile(true, true).ToBytes(), expected);

    expected[0] = 'Z';
    expected[1] = 'D';
    expected[12] = 0;
    EXPECT_EQ(tagPellokCntHeader::ForCompile(false, false).ToBytes(), expected);
}

TEST(CntHeader, EveryWordRoundTrips) {
    CntRecord bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The factor 7 is odd, so all 128 bytes differ and a swapped pair cannot go unnoticed.
        // Bytes 8 to 11 become 3B 42 49 50, which read little-endian give the checksum 0x5049423B.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    const auto header = tagPellokCntHeader::FromBytes(bytes);
    EXPECT_EQ(header.checksum, 0x5049423Bu);
    EXPECT_EQ(header.reserved.back(), 0x7C756E67u);
    EXPECT_EQ(header.ToBytes(), bytes);
}

TEST(CntHeader, NativeTest) {
    struct Case {
        const char* name;
        std::uint32_t word0;
        std::size_t nonZeroByte;  // 0 = none
        bool native;
    };
    // Either a known mark or an all-zero second half is enough: byte 63 may be set, byte 64 may
    // not unless the mark matches. The mark is compared as a full dword, so ZD with a third byte
    // does not count.
    const Case cases[] = {
        {"mark CX, rest zero", cntfile::MakerMarkCX, 0, true},
        {"any word 0, bytes 64-127 zero", 0x12345678, 63, true},
        {"mark ZD, byte 100 set", cntfile::MakerMarkZD, 100, true},
        {"letters ZD with a third byte, byte 127 set", cntfile::MakerMarkZD | 0x10000, 127, false},
        {"no mark, byte 64 set", 0, 64, false},
    };
    for (const Case& c : cases) {
        CntRecord bytes{};
        // With index 0 this sets a byte of word 0, which the makerMark assignment below replaces,
        // so 0 can stand for none.
        bytes[c.nonZeroByte] = 1;
        auto header = tagPellokCntHeader::FromBytes(bytes);
        header.makerMark = c.word0;
        EXPECT_EQ(header.IsNative(), c.native) << c.name;
    }
}

// A page with distinct values at documented offsets.
CntRecord samplePage() {
    CntRecord bytes{};
    storeLe16(bytes, 20, 0x0123);  // system 2 front PAT line
    bytes[22] = 9;                 // front action code as used
    storeLe16(bytes, 23, 0x8002);  // front select word 0
    bytes[25] = 0x05;              // sink enabled
    bytes[26] = 8;                 // front action code as built
    storeLe16(bytes, 27, 0x0004);  // front select word 1
    bytes[29] = 0x33;              // system byte
    storeLe16(bytes, 30, 0x4007);  // back PAT line with the "+" mark
    bytes[32] = 13;
    storeLe16(bytes, 33, 0x0010);
    bytes[36] = 13;
    storeLe16(bytes, 37, 0x0020);
    bytes[5] = 0x44;
    bytes[45] = 0x46;  // zero as written, kept as read
    storeLe16(bytes, 80, 0x0081);
    storeLe16(bytes, 86, 0x0580);
    // Byte order does not follow system order here: the stitch values of systems 1 to 3 lie at 92,
    // 125 and 108, their rows at 109, 111 and 105. Each needs its own offset; no block copy would
    // do.
    bytes[92] = 11;
    bytes[125] = 12;
    bytes[108] = 13;
    storeLe16(bytes, 109, 501);
    storeLe16(bytes, 111, 502);
    storeLe16(bytes, 105, 503);
    bytes[100] = 0xC4;
    bytes[101] = 3;
    bytes[113] = 0x81;
    storeLe16(bytes, 114, 0x0201);
    bytes[116] = 1;
    storeLe16(bytes, 117, 0x0301);
    storeLe16(bytes, 119, 0x0005);
    bytes[126] = 0x81;
    bytes[127] = 0x7E;
    return bytes;
}

TEST(CntPage, FieldsAtTheirOffsets) {
    const CntRecord bytes = samplePage();
    const auto page = tagPellokCntPage::FromBytes(bytes);
    const auto& area = page.systems[1];
    EXPECT_EQ(area.front.patLine, 0x0123);
    EXPECT_EQ(area.front.actionCode, 9);
    EXPECT_EQ(area.front.selectWord0, 0x8002);
    EXPECT_EQ(area.front.actionCodeBuilt, 8);
    EXPECT_EQ(area.front.selectWord1, 0x0004);
    EXPECT_EQ(area.systemByte, 0x33);
    EXPECT_EQ(area.back.patLine, 0x4007);
    EXPECT_EQ(area.back.actionCode, 13);
    EXPECT_EQ(area.back.selectWord0, 0x0010);
    EXPECT_EQ(area.back.actionCodeBuilt, 13);
    EXPECT_EQ(area.back.selectWord1, 0x0020);
    EXPECT_EQ(page.sinkEnabled, 0x05);
    EXPECT_EQ(page.funcLine18Item2, 0x44);
    EXPECT_EQ(page.reserved45, 0x46);
    EXPECT_EQ(page.carrierWord[0], tagPellokCntPage::NoCarrier);
    EXPECT_EQ(page.carrierWord[2], 0x0580);
    EXPECT_EQ(page.stitch, (std::array<std::uint8_t, 3>{11, 12, 13}));
    EXPECT_EQ(page.knitRow, (std::array<std::uint16_t, 3>{501, 502, 503}));
    EXPECT_EQ(page.intarsia, tagPellokCntPage::IntarsiaYtx);
    EXPECT_EQ(page.ytxIndex, 0x0201);
    EXPECT_EQ(page.end, 1);
    EXPECT_EQ(page.cycleFirstPage, 0x0301);
    EXPECT_EQ(page.cycleCount, 5);
    EXPECT_EQ(page.bothBedsMark, 0x81);
    EXPECT_EQ(page.funcLine18Item1, 0x7E);
    // Also covers bytes that no check above names, such as byte 100: decoding must keep them for
    // writing back.
    EXPECT_EQ(page.ToBytes(), bytes);
}

TEST(CntPage, EveryByteRoundTrips) {
    CntRecord bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 37 + 11));
    }
    EXPECT_EQ(tagPellokCntPage::FromBytes(bytes).ToBytes(), bytes);
}

TEST(CntPage, SingleFieldReadersAgreeWithTheWholeRecord) {
    CntRecord bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 37 + 11));
    }
    const auto page = tagPellokCntPage::FromBytes(bytes);
    EXPECT_EQ(cntfile::PageRockingBoard(bytes), page.rockingBoard);
    // Byte 116 is 0x6A in this pattern, so an end mark other than 1 has to count as well.
    EXPECT_EQ(cntfile::PageIsEnd(bytes), page.end != 0);
    for (std::size_t system = 1; system <= tagPellokCntPage::SystemCount; ++system) {
        SCOPED_TRACE(system);
        const std::size_t s = system - 1;
        EXPECT_EQ(cntfile::PageSystemArea(bytes, system), page.systems[s]);
        EXPECT_EQ(cntfile::PageCarrierWord(bytes, system), page.carrierWord[s]);
        EXPECT_EQ(cntfile::PagePatLine(bytes, system, false), page.systems[s].front.patLine);
        EXPECT_EQ(cntfile::PagePatLine(bytes, system, true), page.systems[s].back.patLine);
        // There are four systems but only three knit rows, so the fourth has none to compare.
        if (s < page.knitRow.size()) {
            EXPECT_EQ(cntfile::PageKnitRow(bytes, system), page.knitRow[s]);
        }
    }
}

TEST(CntPage, Racking) {
    struct Case {
        std::uint8_t byte100;
        std::uint8_t direction;
        std::uint8_t quarter;
    };
    // Bit 7 must be set for a direction; bit 6 then chooses 1 over 2, so 0xC1 gives 1, 0x82 gives
    // 2 and 0x48 gives 0. Low bits 1, 2 and 4 mean quarters 1, 2 and 3, while 3 and 8 yield 0.
    const Case cases[] = {{0x00, 0, 0}, {0xC1, 1, 1}, {0x82, 2, 2}, {0x84, 2, 3},
                          {0xC3, 1, 0}, {0x48, 0, 0}, {0x80, 2, 0}};
    for (const Case& c : cases) {
        tagPellokCntPage page;
        page.rockingBoard = c.byte100;
        EXPECT_EQ(page.GetRackDirection(), c.direction) << int{c.byte100};
        EXPECT_EQ(page.GetRackQuarter(), c.quarter) << int{c.byte100};
    }
}

TEST(CntPage, GetSysPageSelectsSystem) {
    const auto page = tagPellokCntPage::FromBytes(samplePage());
    tagPellokSysPage sys;
    // A preset value shows that GetSysPage leaves the sinker flag as the caller had it.
    sys.sinkerFlag = 9;
    page.GetSysPage(2, sys);
    EXPECT_EQ(sys.frontPatLine, 0x0123);
    EXPECT_EQ(sys.frontActionCode, 9);  // the "as used" byte
    EXPECT_EQ(sys.backSelectWord1, 0x0020);
    EXPECT_EQ(sys.stitch, 12);
    EXPECT_EQ(sys.knitRow, 502);
    EXPECT_EQ(sys.systemByte, 0x33);
    EXPECT_EQ(sys.sinkerFlag, 9);

    // Numbers outside 2 to 4 all read system 1, whose row is 501.
    for (const int other : {0, 1, 5, -3}) {
        page.GetSysPage(other, sys);
        EXPECT_EQ(sys.carrierWord, tagPellokCntPage::NoCarrier) << other;
        EXPECT_EQ(sys.knitRow, 501) << other;
    }

    // System 4 has only its carrier word checked as copied. The zeros must be written, not left
    // over: sys still holds row 501 from the loop, and the area's system byte 7 is not passed on.
    auto withFourth = page;
    withFourth.carrierWord[3] = 0x0280;
    withFourth.systems[3].systemByte = 7;
    withFourth.GetSysPage(4, sys);
    EXPECT_EQ(sys.carrierWord, 0x0280);
    EXPECT_EQ(sys.stitch, 0);
    EXPECT_EQ(sys.knitRow, 0);
    EXPECT_EQ(sys.systemByte, 0);
}

TEST(CntPage, SetSysPage) {
    tagPellokSysPage sys;
    sys.carrierWord = 0x0380;
    sys.stitch = 0x1234;
    sys.knitRow = 77;
    sys.frontActionCode = 8;
    sys.backActionCode = 13;
    sys.frontSelectWord0 = 0x0006;
    sys.systemByte = 0x21;

    tagPellokCntPage page;
    page.systems[2].front.actionCodeBuilt = 9;
    page.sinkEnabled = 0x04;
    page.SetSysPage(3, sys, false);
    EXPECT_EQ(page.carrierWord[2], 0x0380);
    // The page has one byte for the stitch, so 0x1234 keeps only 0x34.
    EXPECT_EQ(page.stitch[2], 0x34);
    EXPECT_EQ(page.knitRow[2], 77);
    EXPECT_EQ(page.systems[2].front.actionCode, 8);
    // One action code is stored in both places, replacing the 9 set beforehand.
    EXPECT_EQ(page.systems[2].front.actionCodeBuilt, 8);
    EXPECT_EQ(page.systems[2].back.actionCodeBuilt, 13);
    EXPECT_EQ(page.systems[2].systemByte, 0);  // only a full store writes it

    page.SetSysPage(3, sys, true);  // zero sinker flag leaves the bit set
    EXPECT_EQ(page.systems[2].systemByte, 0x21);
    EXPECT_EQ(page.sinkEnabled, 0x04);

    // System n owns bit n - 1 of sinkEnabled, so system 4 adds 0x08 to the 0x04 already there. Its
    // system byte stays 0 even in a full store.
    sys.sinkerFlag = 1;
    page.SetSysPage(4, sys, true);
    EXPECT_EQ(page.sinkEnabled, 0x0C);
    EXPECT_EQ(page.carrierWord[3], 0x0380);
    EXPECT_EQ(page.systems[3].systemByte, 0);

    // The way back is not lossless: the stitch returns as 0x34, and the sinker flag stays 0
    // although system 3's bit is set.
    tagPellokSysPage back;
    page.GetSysPage(3, back);
    EXPECT_EQ(back, (tagPellokSysPage{0x0380, 0x34, 77, 0, 8, 6, 0, 0, 13, 0, 0, 0x21, 0}));
}

TEST(SysPage, ArchiveForm) {
    const tagPellokSysPage sys{0x0281, 0x0102, 0x0304, 0x0506, 0x07, 0x0809, 0x0A0B,
                               0x0C0D, 0x0E,   0x0F10, 0x1112, 0x13, 0x14};
    // Nine little-endian words and four single bytes in member order make 22 bytes without
    // padding, so 21 bytes are refused.
    const tagPellokSysPage::Archive expected{0x81, 0x02, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05,
                                             0x07, 0x09, 0x08, 0x0B, 0x0A, 0x0D, 0x0C, 0x0E,
                                             0x10, 0x0F, 0x12, 0x11, 0x13, 0x14};
    EXPECT_EQ(sys.Serialize(), expected);
    EXPECT_EQ(tagPellokSysPage::Deserialize(expected), sys);
    EXPECT_FALSE(tagPellokSysPage::Deserialize(std::span(expected).first(21)).has_value());
}

TEST(SysPage, EmptyAndUsed) {
    // Empty and used are not opposites: with no carrier, a PAT line alone leaves the system empty
    // yet used.
    tagPellokSysPage patLineOnly;
    patLineOnly.carrierWord = 0x0081;
    patLineOnly.backPatLine = 3;
    EXPECT_TRUE(patLineOnly.IsEmpty());
    EXPECT_TRUE(patLineOnly.IsUsed());

    tagPellokSysPage carrier;
    carrier.carrierWord = 0x0180;
    EXPECT_EQ(carrier.GetHighByte(), 1);
    EXPECT_FALSE(carrier.IsEmpty());

    tagPellokSysPage selectOnly;
    selectOnly.backSelectWord1 = 0x8000;
    EXPECT_FALSE(selectOnly.IsEmpty());
    EXPECT_FALSE(tagPellokSysPage{}.IsUsed());
}

TEST(SystemOrder, PickSystemValue) {
    struct Case {
        int mode;
        std::uint32_t page;
        std::array<char, 3> picks;
    };
    // Modes 0 and 7 keep the order and mode 2 swaps the first two. Mode 1 reverses on odd pages
    // and mode 3 on even ones: for mode 1, page 3 fills slot 0 with 'c', page 2 with 'a'.
    const Case cases[] = {
        {0, 1, {'a', 'b', 'c'}}, {7, 2, {'a', 'b', 'c'}}, {1, 2, {'a', 'b', 'c'}},
        {1, 3, {'c', 'b', 'a'}}, {2, 1, {'b', 'a', 'c'}}, {2, 2, {'b', 'a', 'c'}},
        {3, 4, {'c', 'b', 'a'}}, {3, 5, {'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        for (std::size_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(cntfile::PickSystemValue(c.mode, c.page, slot, 'a', 'b', 'c'), c.picks[slot])
                << "mode " << c.mode << " page " << c.page << " slot " << slot;
        }
    }
}

}  // namespace
