/*
 * Tests the parts that a KnitCAD conversion produces (CNT, PAT, PRM and the yarn log) and the
 * failures it reports. Some tests run the whole converter over a file built in memory and read the
 * result at fixed byte offsets; others hand pages made by hand to a single building step. The
 * expected numbers depend on the four-row file below, so a change to its rows or pages shifts them
 * in several tests.
 */
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/convert/knitcad/KnitcadCntPart.h"
#include "compiler/convert/knitcad/KnitcadConverter.h"
#include "compiler/convert/knitcad/KnitcadPatPart.h"
#include "compiler/convert/knitcad/KnitcadPrmPart.h"
#include "compiler/convert/knitcad/KnitcadYarnLog.h"
#include "compiler/tests/KnitcadFiles.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace compile;
using namespace knitcadtest;

namespace {

constexpr std::size_t PageBytes = 580;

std::uint32_t Dword(const Bytes& bytes, std::size_t at) {
    return platform::loadLe32(bytes, at);
}

std::uint16_t Word(const Bytes& bytes, std::size_t at) {
    return platform::loadLe16(bytes, at);
}

// A failed decode is only recorded here, not fatal, so the caller goes on with whatever the design
// then holds.
KnitcadDesign DesignOf(const std::vector<std::vector<int>>& rows) {
    KnitcadDesign design;
    EXPECT_EQ(design.Decode(DesignSection(rows)), KnitcadStatus::Converted);
    return design;
}

// Four pages that knit on system 1 along PAT lines 1 to 4 of a 12-needle
// design with markers at its ends; carrier 3 on the set's range, back on
// the left at the end.
Bytes FourRowFile() {
    const std::vector<int> row{100, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 101};
    std::vector<Page> pages;
    for (int k = 0; k < 4; ++k) {
        Page page;
        page.Set(3, 1).KnitsFront().Or(4, 0x02).Set(40, 0x01);
        pages.push_back(page);
    }
    return File({DesignSection({row, row, row, row}), CarrierSetSection({{1, {{1, 3, 0}}}}),
                 ProgramSection(0, pages)});
}

struct Converted {
    KnitcadStatus status;
    KnitcadParts parts;
    QByteArray log;
};

// The log is fetched after Convert because the converter fills it during the conversion; it is
// copied out before the converter goes out of scope.
Converted Convert(const Bytes& file, ShimaControlParams params = {}, int systems = 2) {
    KnitcadConverter converter(systems, params);
    Converted converted;
    converted.status = converter.Convert(file, converted.parts);
    converted.log = converter.YarnLog();
    return converted;
}

TEST(KnitcadParts, TheCntPartHasItsHeaderAndSummedPages) {
    const Converted converted = Convert(FourRowFile());
    ASSERT_EQ(converted.status, KnitcadStatus::Converted);
    const Bytes& cnt = converted.parts.cnt;
    // One header page and four design pages.
    ASSERT_EQ(cnt.size(), 5 * PageBytes);
    EXPECT_TRUE(IsCompilerCntPart(cnt));
    EXPECT_EQ(Dword(cnt, 4), 0x01010109u);
    EXPECT_EQ(Dword(cnt, 8), 2u);
    EXPECT_EQ(Dword(cnt, 12), 4u);
    EXPECT_EQ(Dword(cnt, 20), 1u);                                         // carriers in use
    EXPECT_EQ(Dword(cnt, 24), KnitcadCarrierBit(*KnitcadCarrierCode(3)));  // first used on page 0
    EXPECT_EQ(Dword(cnt, 28), 0u);
    EXPECT_EQ(Dword(cnt, 40), 1u);
    EXPECT_EQ(Dword(cnt, 44), 1u);  // the first stitch of row 0 at needle 2
    EXPECT_EQ(Dword(cnt, 48), 0u);
    EXPECT_EQ(Dword(cnt, 56), 10u);
    for (std::size_t page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        // The 145 dwords of a page, check sum included, must add up to zero; the unsigned sum
        // wraps at 32 bits, which the check relies on.
        std::uint32_t sum = 0;
        for (std::size_t d = 0; d < PageBytes / 4; ++d) {
            sum += Dword(cnt, page * PageBytes + 4 * d);
        }
        EXPECT_EQ(sum, 0u);
        // Odd records knit system 1 in system 2's place.
        EXPECT_EQ(Word(cnt, page * PageBytes + (page % 2 == 1 ? 6 : 4)), page);
    }
    const Bytes& pat = converted.parts.pat;
    // Two needles share a byte, so 12 needles take 6 bytes a row; a header row stands before the
    // four pattern rows.
    ASSERT_EQ(pat.size(), 5u * 6u);
    EXPECT_EQ(Word(pat, 0), 12);
    EXPECT_EQ(Word(pat, 2), 4);
    EXPECT_EQ(Word(pat, 4), 0);
    // The first needle is in the high half: marker 100 becomes 15 and the stitch code 1 beside it
    // stays 1, which gives 0xF1.
    EXPECT_EQ(pat[6], 0xF1);
    EXPECT_EQ(converted.parts.prm, Bytes(512, 0));
}

TEST(KnitcadParts, PatCodesAndMargins) {
    EXPECT_EQ(KnitcadPatCode(103), 3);
    EXPECT_EQ(KnitcadPatCode(100), 15);
    EXPECT_EQ(KnitcadPatCode(101), 1);
    EXPECT_EQ(KnitcadPatCode(7), 7);

    std::vector<KnitcadWorkPage> pages(2);
    // Each margin is one more than the furthest offset on its side: -3 gives 4 on the left, 5
    // gives 6 on the right, whatever the page, system or bed.
    pages[0].Offset(1, false) = -3;
    pages[1].Offset(3, true) = 5;
    const KnitcadMargins margins = KnitcadMarginsOf(pages);
    EXPECT_EQ(margins.left, 4u);
    EXPECT_EQ(margins.right, 6u);

    const KnitcadDesign design = DesignOf({{3, 1, 1, 1, 1, 1, 1, 1, 1, 2}});
    Bytes pat;
    // A left margin of 2 widens the 10 needles to 12. Byte 6 is therefore the empty margin, byte 7
    // holds codes 3 and 1, and byte 11 the last two, 1 and 2. The single design row still yields
    // two PAT rows behind the header.
    ASSERT_EQ(BuildKnitcadPat(design, {2, 0}, false, pat), KnitcadStatus::Converted);
    ASSERT_EQ(pat.size(), 3u * 6u);
    EXPECT_EQ(Word(pat, 0), 12);
    EXPECT_EQ(pat[6], 0x00);
    EXPECT_EQ(pat[7], 0x31);
    EXPECT_EQ(pat[11], 0x12);
    // A design too narrow for the PAT header.
    EXPECT_EQ(BuildKnitcadPat(DesignOf({{1, 1}}), {}, false, pat), KnitcadStatus::PatBodyError);
}

TEST(KnitcadParts, TheCombStartGoesInFrontOfThePattern) {
    ShimaControlParams params;
    params.BoardType = 2;
    const Converted converted = Convert(FourRowFile(), params);
    ASSERT_EQ(converted.status, KnitcadStatus::Converted);
    const Bytes& cnt = converted.parts.cnt;
    // The header, 26 comb pages and the four design pages; the dword at 48 repeats the 26, which
    // is 0 in a conversion without a comb.
    ASSERT_EQ(cnt.size(), (1 + 26 + 4) * PageBytes);
    EXPECT_EQ(Dword(cnt, 12), 30u);
    EXPECT_EQ(Dword(cnt, 48), 26u);
    EXPECT_EQ(Word(cnt, 28 * PageBytes + 4), 2 + 12);
    // The first template page: system 1's beds on line 1.
    EXPECT_EQ(Word(cnt, PageBytes + 4), 1);
    // These are the first select words of slots 2 and 0, at 0x10 + 4 x slot.
    EXPECT_EQ(Word(cnt, PageBytes + 0x18), 16);
    EXPECT_EQ(Word(cnt, PageBytes + 0x10), 32);
    const Bytes& pat = converted.parts.pat;
    EXPECT_EQ(Word(pat, 2), 4 + 12);
    EXPECT_EQ(Word(pat, 4), 12);
    ASSERT_EQ(pat.size(), (1u + 12u + 4u) * 6u);
    // Row 0 of the comb takes pattern 11 (4 5 ...) from the first used
    // needle, 2.
    EXPECT_EQ(pat[6], 0x04);
    EXPECT_EQ(pat[7], 0x54);

    // The only stitch code stands at needle 12, and the conversion stops at the comb.
    const Bytes noSpan = File({DesignSection({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}}),
                               ProgramSection(0, {Page().NoCarriers()})});
    EXPECT_EQ(Convert(noSpan, params).status, KnitcadStatus::CombPatError);
}

TEST(KnitcadParts, FinishedPagesShiftTheirCarriersByTheLeftMargin) {
    std::vector<KnitcadWorkPage> pages(1);
    // Needles 0 and 8000 must stay as they are, while the others move by the left margin of 4: 10
    // becomes 14 and 7 becomes 11.
    pages[0].SetEntries({{KnitcadEntry::Code(1, 2, true), 0},
                         {KnitcadEntry::Code(1, 2, false), 10},
                         {KnitcadEntry::Code(1, 3, true), 8000},
                         {KnitcadEntry::Code(1, 3, false), 7}});
    pages[0].SetSlotWord(KnitcadField::ActionKind, 2, 2);
    pages[0].SetSlotWord(KnitcadField::CamCode, 0, 1);
    FinishKnitcadPages(pages, 0, 2, {4, 0}, false);
    const std::vector<tagIntarsiaTick> entries = pages[0].Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Needle, 0);
    EXPECT_EQ(entries[1].Needle, 14);
    EXPECT_EQ(entries[2].Needle, 8000);
    EXPECT_EQ(entries[3].Needle, 11);
    // The end mark is looked up by index because Entries() stops before it: 0x5555 lacks the used
    // bit.
    EXPECT_TRUE(pages[0].Entry(4).IsEndMark());
    EXPECT_EQ(pages[0].SlotWord(KnitcadField::ActionKind, 2), 3);
    EXPECT_EQ(pages[0].SlotWord(KnitcadField::CamCode, 0), 4);
}

TEST(KnitcadParts, RepeatRangesBecomePrmRecords) {
    std::vector<KnitcadWorkPage> pages(4);
    for (std::uint16_t k = 0; k < 4; ++k) {
        pages[k].pageNumber = static_cast<std::uint16_t>(k + 1);
    }
    pages[2].program = 3;
    Bytes prm;
    // Only the first range is kept: pages 2 to 4, five times. With 26 pages in front it is stored
    // as 28, 30 and 5, in an 8-byte record.
    ASSERT_EQ(BuildKnitcadPrm({{2, 4, 5}, {1, 3, 2}, {3, 9, 2}}, pages, 26, prm),
              KnitcadStatus::Converted);
    ASSERT_EQ(prm.size(), 512u);
    EXPECT_EQ(Bytes(prm.begin(), prm.begin() + 8), (Bytes{28, 0, 30, 0, 5, 0, 0, 0}));
    // Page 3 is a sub-program's and page 9 is gone: neither range is kept.
    EXPECT_EQ(Bytes(prm.begin() + 8, prm.end()), Bytes(504, 0));

    // At 8 bytes a record the 512-byte part holds 64 ranges, so 65 is the first count that cannot
    // fit.
    const std::vector<KnitcadRepeatRange> tooMany(65, {1, 1, 2});
    EXPECT_EQ(BuildKnitcadPrm(tooMany, pages, 0, prm), KnitcadStatus::PrmRangesError);
}

TEST(KnitcadParts, TheYarnLogListsEachPagesMoves) {
    std::vector<KnitcadWorkPage> pages(2);
    pages[0].SetSlotWord(KnitcadField::PatLine, 2, 7);
    // Carrier code 2 prints as yarn 3. The last entry, a start on system 2, has no end and must
    // leave no line in the expected text.
    pages[0].SetEntries({{KnitcadEntry::Code(1, 2, true), 0},
                         {KnitcadEntry::Code(1, 2, false), 10},
                         {KnitcadEntry::Code(2, 9, true), 3}});
    const QByteArray log = KnitcadYarnLog(pages, 33);
    const QByteArray rule = QByteArray(58, '=') + "\n\n";
    EXPECT_EQ(log, "PageNo = 00033  " + QByteArray(43, '>') + "\n" +
                       "System:1    PatCourse:7    Yarn:3   YarnDown:0   YarnUp:10\n" + rule +
                       "PageNo = 00034  " + QByteArray(43, '<') + "\n" + rule);
}

TEST(KnitcadConverter, ProgramsWithoutRowsOrSystemsFail) {
    EXPECT_EQ(Convert(File({ProgramSection(0, {})})).status, KnitcadStatus::OpenFileError);
    // The two values just outside systems 1 to 4.
    for (const int systems : {0, 5}) {
        EXPECT_EQ(Convert(FourRowFile(), {}, systems).status, KnitcadStatus::SystemNumberError);
    }
}

TEST(KnitcadConverter, TheYarnLogIsWrittenOnlyWhenAskedFor) {
    ShimaControlParams params;
    EXPECT_TRUE(Convert(FourRowFile(), params).log.isEmpty());
    params.PrintYarnInfo = 1;
    const QByteArray log = Convert(FourRowFile(), params).log;
    EXPECT_TRUE(log.startsWith("PageNo = 00001"));
    // One block for each of the four design pages; the header page is not logged.
    EXPECT_EQ(log.count("PageNo"), 4);
}

}  // namespace
