#include "compiler/cnt/CntFileHeader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace compile;

namespace {

// A page on which `system` carries `yarns` and knits plainly on the front.
tagCntDataPage knittingPage(int system, std::uint32_t yarns) {
    tagCntDataPage page;
    page.SetYarnMask(system, yarns);
    page.SetActionKind(system, true, 1);
    page.SetSelectWord(system, true, 1, 0x0003);
    return page;
}

}  // namespace

TEST(CntFileHeader, InitAndBytesAtTheStartOfThePart) {
    tagCntFileHeader header;
    header.Init();
    header[3] = 0x0A0B0C0D;
    std::vector<std::uint8_t> part(2 * CntPageBytes, 0xEE);
    header.WriteTo(part);

    const std::array<std::uint8_t, 8> start = {'K', 'C', 'W', 'K', 0x21, 0x02, 0x03, 0x01};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), part.begin()));
    EXPECT_EQ(part[12], 0x0D);
    EXPECT_EQ(part[15], 0x0A);
    EXPECT_EQ(part[60], 1);  // dword 15
    const std::array<std::uint8_t, 4> constant = {0x27, 0x12, 0x12, 0x48};
    EXPECT_TRUE(std::equal(constant.begin(), constant.end(), part.begin() + 96));
    // The rest of the header record is cleared, the first page untouched.
    EXPECT_EQ(part[CntPageBytes - 1], 0);
    EXPECT_EQ(part[CntPageBytes], 0xEE);
    EXPECT_EQ(tagCntFileHeader::Read(part).dwords, header.dwords);
    // A part too short for the header reads its missing bytes as 0.
    EXPECT_EQ(tagCntFileHeader::Read(std::span(part).first(8))[1], 0x01030221u);
    EXPECT_EQ(tagCntFileHeader::Read(std::span(part).first(8))[2], 0u);
}

TEST(CntFileHeader, PageCountOfAPart) {
    EXPECT_EQ(CntPageCountOf(0), 0u);
    EXPECT_EQ(CntPageCountOf(CntPageBytes), 0u);
    EXPECT_EQ(CntPageCountOf(11 * CntPageBytes), 10u);
    EXPECT_EQ(CntPageCountOf(3 * CntPageBytes + 2), 2u);  // padding to 4
}

TEST(CntFileHeader, SimplePageSystem) {
    struct Case {
        std::uint16_t kindFront, camFront, kindBack, camBack;
        bool simple;
    };
    const Case cases[] = {
        {1, 0, 1, 0, true},  {0, 1, 0, 5, true},  {3, 0, 0, 0, false}, {0, 0, 3, 0, false},
        {2, 0, 2, 0, false}, {2, 0, 1, 0, true},  {1, 1, 0, 0, false}, {0, 0, 4, 100, false},
        {0, 2, 0, 0, false}, {0, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSimplePageSystem(c.kindFront, c.camFront, c.kindBack, c.camBack), c.simple)
            << c.kindFront << ' ' << c.camFront << ' ' << c.kindBack << ' ' << c.camBack;
    }
}

TEST(AddPageToCntHeader, CountsCarriersByTheirFirstPageAndEmptyPages) {
    tagCntFileHeader header;
    header.Init();
    AddPageToCntHeader(header, knittingPage(1, 0b0001), 2, 1);  // carrier 1 on an odd page
    AddPageToCntHeader(header, knittingPage(2, 0b0011), 2, 2);  // carrier 2 new on an even one
    AddPageToCntHeader(header, tagCntDataPage{}, 2, 3);         // nothing works
    AddPageToCntHeader(header, knittingPage(1, 0b0110), 2, 5);  // carrier 3 new, odd
    AddPageToCntHeader(header, knittingPage(3, 0b1000), 2, 6);  // system 3 is not on the machine

    EXPECT_EQ(header[6], 0b0101u);
    EXPECT_EQ(header[7], 0b0010u);
    EXPECT_EQ(header[5], 3u);
    EXPECT_EQ(header[4], 2u);
    EXPECT_EQ(header[15], 1u);

    tagCntDataPage tuck = knittingPage(1, 0b0001);
    tuck.SetCamCode(1, false, 2);
    AddPageToCntHeader(header, tuck, 2, 7);
    EXPECT_EQ(header[15], 0u);

    // A page marked in both words 125 and 126 is not counted at all.
    tagCntDataPage marked = knittingPage(1, 0b10000);
    marked.SetWord(125, 1);
    marked.SetWord(126, 1);
    AddPageToCntHeader(header, marked, 2, 9);
    EXPECT_EQ(header[5], 3u);
}
