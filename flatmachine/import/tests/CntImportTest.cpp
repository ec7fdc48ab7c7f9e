/*
 * Checks how a CNT file set is turned into knit, intarsia, jacquard and function-line canvases, at
 * three depths. The first tests build pages in memory with CntSet, decode them directly and read
 * cells by row from the bottom, where each working system of a page gives one row.
 * ImportCntCommand then runs the menu command with real files and a scripted dialog and records
 * the canvases sent to the window. CntRoundTrip adds the compile program and feeds imported
 * canvases back into a second compile. Each fixture step needs the one before it: files written,
 * command run, canvases read.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/import/CntImport.h"
#include "flatmachine/import/CntNeedleActions.h"
#include "flatmachine/import/ImportCntDlg.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"

#include "cntcompiler/tests/Pellok3Child.h"
#include "cntformat/CntFileSet.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/exports/CompileImpl.h"
#include "machinebase/MainWindowMessages.h"
#include "tests/support/ModalWindow.h"
#include "utility/bitmap/BmpFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

using cntfile::tagPellokCntPage;
using compile::CCompileAssist;
using velmar::CntImportStatus;
using namespace velmar::cntneedle;

// The PAT lines of these tests hold one code per needle, so this has to match their length of 8.
constexpr int kCntImportNeedles = 8;
constexpr int kCntImportRows = 8;
// Bit n of a select word selects the needles with code n, for codes 0 to 15. CodeBit(1) is 2 and
// CodeBit(15) is 0x8000.
constexpr std::uint16_t CodeBit(int code) {
    return static_cast<std::uint16_t>(1u << code);
}

// A CNT set of pages a test fills, over PAT lines of 8 needles, decoded
// into bitmaps of 8 x 8 cells (the function line 106 columns wide).
class CntSet {
public:
    CntSet() { m_cnt.header = cntfile::tagPellokCntHeader::ForCompile(false, false); }

    // Tests finish with the returned page before they add another, since growth of the list may
    // move the pages.
    tagPellokCntPage& AddPage() { return m_cnt.pages.emplace_back(); }
    // A system that knits `code` of PAT line `line` on the front with `carriers`.
    static void Knit(tagPellokCntPage& page, int system, std::uint8_t carriers,
                     std::uint16_t line = 1, std::uint16_t select = CodeBit(1)) {
        // Systems are numbered from 1 in the tests and from 0 in the page's arrays.
        const auto s = static_cast<std::size_t>(system - 1);
        auto& area = page.systems[s];
        // Assigns the whole front half, so fields set on it earlier go back to their defaults.
        area.front = {.patLine = line, .actionCode = 8, .selectWord0 = select};
        // The carriers stand in the high byte, one bit each from carrier 1 up. Carriers 3 and 5
        // are 0b0001'0100, which makes the word 0x1480.
        page.carrierWord[s] = static_cast<std::uint16_t>(carriers << 8 | 0x80);
    }
    void AddPatLine(std::vector<std::uint8_t> codes) { m_lines.push_back(std::move(codes)); }
    // Replaces the whole header that the constructor made, so the decode no longer takes the set
    // for a native one.
    void ForeignHeader() { m_cnt.header = {.reserved = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}; }

    velmar::CntFileSetBytes Files() const {
        velmar::CntFileSetBytes files;
        // The writers' results are dereferenced without a test, so pages and lines must be ones
        // they accept. In particular a line needs kCntImportNeedles codes.
        files.cnt = *cntfile::WriteCntFile(m_cnt);
        files.pat = *cntfile::WritePatFile(kCntImportNeedles, m_lines);
        files.prm = prm;
        files.ytx = ytx;
        return files;
    }

    velmar::CntImportResult Decode(int systems = 3) {
        // Blank bitmaps are made for each call, so a test can change the set and decode again. The
        // cell readers below show the latest decode.
        m_bitmaps = {Blank(kCntImportNeedles, kCntImportRows),
                     Blank(kCntImportNeedles, kCntImportRows),
                     Blank(kCntImportNeedles, kCntImportRows),
                     Blank(static_cast<int>(compile::FuncLineColumns), kCntImportRows)};
        return velmar::DecodeCntFileSet(Files(), {.systems = systems}, m_bitmaps);
    }

    static QImage Blank(int width, int height) {
        QImage blank(width, height, QImage::Format_Indexed8);
        blank.setColorCount(256);
        // QImage does not initialise its pixels, so without the fill the checks for blank cells
        // would read leftover memory.
        blank.fill(0);
        return blank;
    }

    // Row k of the import (from the bottom).
    int KnitAt(int k, int x) const { return m_bitmaps.knit.pixelIndex(x, kCntImportRows - 1 - k); }
    int IntarsiaAt(int k, int x) const {
        return m_bitmaps.intarsia.pixelIndex(x, kCntImportRows - 1 - k);
    }
    // Row 0 is the bottom scan line: with 8 rows, k = 0 reads y = 7 and k = 2 reads y = 5. The
    // column comes from the function line's number and the item within it.
    int Func(int k, std::uint32_t line, std::uint32_t item) const {
        return m_bitmaps.funcLine.pixelIndex(
            static_cast<int>(CCompileAssist::GetFuncOffset(line, item)), kCntImportRows - 1 - k);
    }
    bool AllBlank() const {
        for (const QImage* image :
             {&m_bitmaps.knit, &m_bitmaps.intarsia, &m_bitmaps.jacquard, &m_bitmaps.funcLine}) {
            // The conversion ensures one byte per cell for the scan below.
            const QImage copy = image->convertToFormat(QImage::Format_Indexed8);
            for (int y = 0; y < copy.height(); ++y) {
                const uchar* row = copy.constScanLine(y);
                // Stops at the image width, because a scan line may end in padding bytes that
                // belong to no cell.
                if (std::any_of(row, row + copy.width(), [](uchar c) { return c != 0; })) {
                    return false;
                }
            }
        }
        return true;
    }

    // Lets a test put in a bitmap of another size before it calls the decoder itself.
    velmar::CntImportBitmaps& Bitmaps() { return m_bitmaps; }
    cntfile::Bytes prm;
    std::optional<cntfile::Bytes> ytx;

private:
    cntfile::CntFile m_cnt;
    std::vector<cntfile::PatLine> m_lines{{1, 1, 1, 1, 1, 1, 1, 1}};
    velmar::CntImportBitmaps m_bitmaps;
};

TEST(CntImport, PagesWithoutWorkingSystemsGiveBlankCanvases) {
    CntSet set;
    set.AddPage().systems[0].front.patLine = 1;  // a PAT line alone is no work
    // The second page has no settings at all, so neither page yields a row and there is no last
    // row to carry an end mark.
    set.AddPage();
    const velmar::CntImportResult result = set.Decode();
    EXPECT_EQ(result.status, CntImportStatus::Imported);
    EXPECT_TRUE(set.AllBlank()) << "no end mark either";
}

TEST(CntImport, CarriersStartOnTheSideOfTheirFirstPage) {
    CntSet set;
    CntSet::Knit(set.AddPage(), 1, 0b0001'0100);           // carriers 3 and 5
    CntSet::Knit(set.AddPage(), 1, 0b0001'0000 | 0b1000);  // 5 again, 4 first used on page 2
    CntSet::Knit(set.AddPage(), 1, 0b0010'0000);           // 6 first used on page 3
    const velmar::CntImportResult result = set.Decode();
    ASSERT_EQ(result.status, CntImportStatus::Imported);
    // The index is the carrier number less 1. Carrier 4 first works on page 2, an even page, and
    // starts right; carrier 6 first works on page 3, an odd one, and starts left.
    EXPECT_EQ(result.startSides[3], velmar::YarnRight);
    EXPECT_EQ(result.startSides[5], velmar::YarnLeft);
    EXPECT_EQ(result.startSides[0], velmar::YarnLeft) << "unused carriers 1 to 8 wait left";
    // Index 8 is carrier 9. Unlike the unused carriers up to 8 it is reported as not used.
    EXPECT_EQ(result.startSides[8], velmar::YarnNotUsed);
    EXPECT_EQ(set.Func(0, 15, 1), 3);
    EXPECT_EQ(set.Func(0, 16, 1), 5);
    EXPECT_EQ(set.Func(2, 20, 1), 1) << "the end mark on the last row";
    EXPECT_EQ(set.Func(1, 20, 1), 0);
    EXPECT_EQ(set.Func(0, 15, 4), 1) << "odd page";
    EXPECT_EQ(set.Func(1, 15, 4), 2) << "even page";
}

TEST(CntImport, ThePairOfCarriersComesInTheOrderOfFirstUse) {
    CntSet set;
    CntSet::Knit(set.AddPage(), 1, 0b0001'0000);  // carrier 5
    CntSet::Knit(set.AddPage(), 1, 0b0001'0100);  // carriers 3 and 5
    ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
    // Carrier 5 was already used on page 1, so it comes before carrier 3 although its number is
    // higher.
    EXPECT_EQ(set.Func(1, 15, 1), 5);
    EXPECT_EQ(set.Func(1, 16, 1), 3);
}

TEST(CntImport, OnlyTheMachinesSystemsAreDecoded) {
    struct Case {
        int systems;
        int rows;
    };
    // A machine of one system is still decoded with two, hence 2 rows in the first case. The page
    // has work for four systems, so the row with the end mark tells how many were read.
    for (const Case c : {Case{.systems = 1, .rows = 2}, Case{.systems = 2, .rows = 2},
                         Case{.systems = 3, .rows = 3}, Case{.systems = 4, .rows = 4}}) {
        SCOPED_TRACE(c.systems);
        CntSet set;
        tagPellokCntPage& page = set.AddPage();
        for (int system = 1; system <= 4; ++system) {
            CntSet::Knit(page, system, 1);
        }
        ASSERT_EQ(set.Decode(c.systems).status, CntImportStatus::Imported);
        EXPECT_EQ(set.Func(c.rows - 1, 20, 1), 1);
    }
}

TEST(CntImport, NeedleTypesFollowTheSelectWordsAndTheAction) {
    // Code 15, when selected, gives type 0x81, apart from the type 1 of ordinary stitches. Code 2
    // is in neither select word and gives 0 despite the action.
    const BedHalf knit{.action = 8, .select0 = CodeBit(15)};
    EXPECT_EQ(GetActType(knit, {}, true, 15, false), 0x81);
    EXPECT_EQ(GetActType(knit, {}, true, 2, false), 0) << "selected by neither word";
    const BedHalf transfer{.action = 1, .select0 = CodeBit(2)};
    EXPECT_EQ(GetActType(transfer, {}, false, 2, false), kTransferType);
    // The same transfer changes type when the opposite half has action 7 and selects the same
    // code, here through its second word.
    EXPECT_EQ(GetActType(transfer, {.action = 7, .select1 = CodeBit(2)}, true, 2, false),
              kRackedTransferType);
    // The second select word counts like the first: code 3 is found there although the first word
    // is empty.
    EXPECT_EQ(GetActType({.action = 14, .select1 = CodeBit(3)}, {}, true, 3, false), 6);
    EXPECT_EQ(GetActType({.action = 10, .select0 = CodeBit(3)}, {}, true, 3, true), 1)
        << "the scan rule";

    // The carriers matter for ordinary stitches: type 1 gives colour 8 with them and 15 without.
    EXPECT_EQ(GetActColor(0x81, 0, {.carriers = true}), 16);
    EXPECT_EQ(GetActColor(1, 0, {.carriers = true}), 8);
    EXPECT_EQ(GetActColor(1, 0, {.carriers = false}), 15);
    // One racking of 3 gives four colours, by bed and direction. A front transfer is 23 to the
    // left and 33 to the right; a back one is 53 and 43.
    EXPECT_EQ(GetActColor(3, 0, {.racking = 3, .rackedLeft = true}), 23);
    EXPECT_EQ(GetActColor(3, 0, {.racking = 3}), 33);
    EXPECT_EQ(GetActColor(0, 3, {.racking = 3, .rackedLeft = true}), 53);
    EXPECT_EQ(GetActColor(0, 3, {.racking = 3}), 43);
    EXPECT_EQ(GetActColor(3, 0, {}), 100) << "not racked";
    EXPECT_EQ(GetActColor(3, 3, {}), 0) << "a pair without a colour";
    // Front type 11 gives 187 with back type 2 or 6, whether or not a carrier is present.
    for (const std::uint8_t back : {std::uint8_t{2}, std::uint8_t{6}}) {
        EXPECT_EQ(GetActColor(11, back, {.carriers = true}), 187) << int{back};
        EXPECT_EQ(GetActColor(11, back, {}), 187) << int{back};
    }
}

// Cleaning sets the codes that neither select word selects to 0, so with
// bit 0 selected they knit like the needles without a code; code 15 stays.
TEST(CntImport, SelectWordBitZeroTakesTheCodesTheWordsLeaveOut) {
    struct Case {
        const char* name;
        std::uint16_t select;
        std::vector<int> knit;
    };
    // The line holds codes 1, 2, 0, 15 and four 0s. With bits 0 and 1 set, code 2 is turned into 0
    // and knits, and needle 3 with code 15 stays blank. With bit 1 alone, needle 0 is the single
    // one that knits.
    for (const Case& c : {
             Case{.name = "bit 0 set",
            .select = CodeBit(0) | CodeBit(1),
            .knit = {8, 8, 8, 0, 8, 8, 8, 8}},
             Case{.name = "bit 0 clear", .select = CodeBit(1), .knit = {8, 0, 0, 0, 0, 0, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        CntSet set;
        set.AddPatLine({1, 2, 0, 15, 0, 0, 0, 0});
        CntSet::Knit(set.AddPage(), 1, 1, 2, c.select);
        ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
        // The row is collected into a vector so that a mismatch prints the whole row.
        std::vector<int> knit;
        for (int x = 0; x < kCntImportNeedles; ++x) {
            knit.push_back(set.KnitAt(0, x));
        }
        EXPECT_EQ(knit, c.knit);
    }
}

TEST(CntImport, ATransferRowRackedByFewerThanSevenPitchesHasNoRackingValue) {
    CntSet set;
    tagPellokCntPage& page = set.AddPage();
    page.systems[0].front = {.patLine = 1, .actionCode = 1, .selectWord0 = CodeBit(1)};
    page.rockingBoard = 0xC0;  // racked to the left
    page.racking = 3;
    ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
    EXPECT_EQ(set.KnitAt(0, 0), 23);
    EXPECT_EQ(set.Func(0, 3, 1), 1);
    EXPECT_EQ(set.Func(0, 8, 1), 0);
    EXPECT_EQ(set.Func(0, 8, 2), 0);
}

TEST(CntImport, ACode15NeedleKnitsTheMarkedColour) {
    CntSet set;
    set.AddPatLine({15, 1, 0, 0, 0, 0, 0, 0});
    // Codes 15 and 1 are both selected and knit in different colours, 16 and 8. Code 0 is not
    // selected, so needle 2 stays blank.
    CntSet::Knit(set.AddPage(), 1, 1, 2, CodeBit(15) | CodeBit(1));
    ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
    EXPECT_EQ(set.KnitAt(0, 0), 16);
    EXPECT_EQ(set.KnitAt(0, 1), 8);
    EXPECT_EQ(set.KnitAt(0, 2), 0);
}

TEST(CntImport, AForeignHeaderTakesSystemOnesStitchAndNoNativeItem) {
    // The same page is decoded under both headers. Its two systems give two rows, row 0 for system
    // 1 and row 1 for system 2.
    for (const bool native : {true, false}) {
        SCOPED_TRACE(native);
        CntSet set;
        if (!native) {
            set.ForeignHeader();
        }
        tagPellokCntPage& page = set.AddPage();
        CntSet::Knit(page, 1, 1);
        CntSet::Knit(page, 2, 1);
        // Each system has its own value, so the result shows which one was taken. Row 1 reads 12
        // under a native header and system 1's value 11 under a foreign one.
        page.stitch = {11, 12, 13};
        page.systems[0].systemByte = 4;
        page.adjustableDensity = 5;
        page.funcLine18Item1 = 6;
        ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
        EXPECT_EQ(set.Func(0, 7, 1), 11);
        EXPECT_EQ(set.Func(1, 7, 2), native ? 12 : 11);
        EXPECT_EQ(set.Func(0, 2, 2), native ? 4 : 0);
        EXPECT_EQ(set.Func(0, 7, 3), native ? 5 : 0);
        EXPECT_EQ(set.Func(0, 18, 1), native ? 6 : 0);
    }
}

TEST(CntImport, YarnStopsPaintTheirRangesOverStitches) {
    CntSet set;
    // Needle 4 has code 0 and so no stitch, which leaves a hole inside carrier 3's range.
    set.AddPatLine({1, 1, 1, 1, 0, 1, 1, 1});
    tagPellokCntPage& page = set.AddPage();
    CntSet::Knit(page, 1, 0b0110, 2);  // carriers 2 and 3
    page.intarsia = tagPellokCntPage::IntarsiaYtx;
    // The index counts from 0, so 1 names the second record of the file, stops.
    page.ytxIndex = 1;
    const auto entry = [](bool start, unsigned carrier, unsigned needle) {
        // Make's result is dereferenced directly, so the carrier and needle have to be values it
        // accepts.
        return *cntfile::tagCarrierPosition::Make(start, carrier, needle);
    };
    cntfile::tagYtxRecord unused;
    cntfile::tagYtxRecord stops;
    // Carrier 2 starts but never ends before carrier 3 starts; carrier 3
    // runs from needle 6 down to needle 3.
    stops.entries[0] = entry(true, 2, 0);
    stops.entries[1] = entry(true, 3, 6);
    stops.entries[2] = entry(false, 3, 3);
    stops.entries[3] = entry(false, 2, 7);
    const std::array<cntfile::tagYtxRecord, 2> records{unused, stops};
    set.ytx = cntfile::WriteYtxFile(records);
    ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
    // Carrier 3 covers needles 3 to 6. Needle 4 has no stitch and stays 0, which leaves 3, 5 and 6
    // painted. Needles 0 to 2 and 7 do have stitches, but carrier 2 paints nothing there.
    const std::array<int, kCntImportNeedles> painted{0, 0, 0, 3, 0, 3, 3, 0};
    for (std::size_t x = 0; x < painted.size(); ++x) {
        EXPECT_EQ(set.IntarsiaAt(0, static_cast<int>(x)), painted[x]) << x;
    }
    EXPECT_EQ(set.Func(0, 14, 1), 81);
    EXPECT_EQ(set.Func(0, 14, 2), 3);
    EXPECT_EQ(set.Func(0, 15, 1), 0) << "the carriers stand in the intarsia canvas";

    // Without the YTX file the page's index has nothing to point to. A machine of three systems
    // reports that, while one of two systems imports the same page.
    set.ytx.reset();
    EXPECT_EQ(set.Decode().status, CntImportStatus::YtxMissing);
    EXPECT_EQ(set.Decode(2).status, CntImportStatus::Imported)
        << "other machines keep the entries in the page";
}

TEST(CntImport, PageCyclesMarkEveryRowOfTheirPages) {
    CntSet set;
    // One working system per page, so page p is row p - 1 and the arrays below can be read by
    // page.
    for (int j = 0; j < 4; ++j) {
        CntSet::Knit(set.AddPage(), 1, 1);
    }
    const std::array<cntfile::tagPrmData, 3> cycles{{
        {.startPage = 2, .endPage = 3, .times = 5, .level = 0},
        {.startPage = 3, .endPage = 4, .times = 7, .level = 1},
        {.startPage = 1, .endPage = 4, .times = 200, .level = 0},
    }};
    set.prm = cntfile::WritePrmFile(cycles);
    ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
    const std::array<int, 4> economy1{0, 5, 5, 0};
    const std::array<int, 4> economy2{0, 0, 7, 7};
    for (std::size_t k = 0; k < economy1.size(); ++k) {
        EXPECT_EQ(set.Func(static_cast<int>(k), 1, 1), economy1[k]) << k;
        EXPECT_EQ(set.Func(static_cast<int>(k), 1, 2), economy2[k]) << k;
    }
}

TEST(CntImport, SetsThatDoNotFitTheBitmapsAreRefusedBeforeAnyRow) {
    CntSet set;
    for (int j = 0; j < 3; ++j) {
        CntSet::Knit(set.AddPage(), 1, 1);
    }
    velmar::CntImportBitmaps& bitmaps = set.Bitmaps();
    // Rebuilds the four bitmaps and gives the one named by the member pointer another size, so
    // that a refusal can be due to that bitmap alone.
    const auto decodeWith = [&](QImage velmar::CntImportBitmaps::*target, QSize size) {
        bitmaps = {CntSet::Blank(kCntImportNeedles, kCntImportRows),
                   CntSet::Blank(kCntImportNeedles, kCntImportRows),
                   CntSet::Blank(kCntImportNeedles, kCntImportRows),
                   CntSet::Blank(106, kCntImportRows)};
        bitmaps.*target = CntSet::Blank(size.width(), size.height());
        const velmar::CntImportResult result =
            velmar::DecodeCntFileSet(set.Files(), {.systems = 3}, bitmaps);
        return std::pair(result.status, result.needed);
    };
    using B = velmar::CntImportBitmaps;
    // Three pages of one working system each.
    EXPECT_EQ(decodeWith(&B::intarsia, {kCntImportNeedles, 2}),
              std::pair(CntImportStatus::TooManyRows, 3));
    // The knit bitmap was large enough, yet nothing may be written to it either: the sizes are
    // checked before the first row.
    EXPECT_TRUE(set.AllBlank());
    EXPECT_EQ(decodeWith(&B::funcLine, {106, 2}), std::pair(CntImportStatus::TooManyRows, 3));
    // For a width that is too small the second value is the number of columns needed, here 8
    // against 7.
    EXPECT_EQ(decodeWith(&B::jacquard, {kCntImportNeedles - 1, kCntImportRows}),
              std::pair(CntImportStatus::TooManyColumns, kCntImportNeedles));
    EXPECT_TRUE(set.AllBlank());
    EXPECT_EQ(decodeWith(&B::funcLine, {20, kCntImportRows}).first, CntImportStatus::Imported)
        << "columns beyond a function line are left out";
    // The narrow function line does not cost the set its stitches: the third and last row is still
    // there.
    EXPECT_EQ(set.KnitAt(2, 0), 8);
}

TEST(CntImport, PatLinesAreNamedByTheirNumberBitsOnly) {
    CntSet set;
    tagPellokCntPage& page = set.AddPage();
    CntSet::Knit(page, 1, 1, 0x4001);  // line 1 in the "+" mode
    ASSERT_EQ(set.Decode().status, CntImportStatus::Imported);
    EXPECT_EQ(set.KnitAt(0, 0), 8);

    // The set has one PAT line. Naming a second one on the back half is enough for a refusal,
    // although no action is set there.
    page.systems[0].back.patLine = 2;
    EXPECT_EQ(set.Decode().status, CntImportStatus::PatLineOutOfRange);
    velmar::CntFileSetBytes files = set.Files();
    // One byte less than the lines need has to be noticed before their codes are read.
    files.pat.resize(files.pat.size() - 1);
    EXPECT_EQ(velmar::DecodeCntFileSet(files, {}, set.Bitmaps()).status,
              CntImportStatus::PatTooShort);
}

// The jersey sample as the compile program compiles it, imported back.
TEST(CntImport, TheJerseySamplesPlainRowsComeBackAsTheirStitches) {
    const QDir folder(vektest::scratchFolder());
    const QDir sample(QStringLiteral(VEK_SAMPLES_FOLDER) + u"/jersey-cable"_qs);
    // The sample is copied because the compile program puts its output beside the bitmap, and the
    // sample folder must stay unchanged.
    for (const QString& file : sample.entryList(QDir::Files)) {
        vektest::writeFile(folder.filePath(file), vektest::readFile(sample.filePath(file)));
    }
    const pellok::test::RunResult run = pellok::test::RunPellok3(
        {u"LANGUAGE=english"_qs, u"FILE="_qs + folder.filePath(u"SWATCH.BMP"_qs)});
    ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
    const auto bytes = [&](const char16_t* extension) {
        const QByteArray read =
            vektest::readFile(folder.filePath(u"SWATCH."_qs + QString::fromUtf16(extension)));
        return cntfile::Bytes(read.begin(), read.end());
    };
    const velmar::CntFileSetBytes files{
        .cnt = bytes(u"CNT"), .pat = bytes(u"PAT"), .prm = bytes(u"PRM"), .ytx = std::nullopt};
    // Has to be at least the number of rows the compiled sample yields, or the decode ends with
    // TooManyRows.
    constexpr int kCanvasRows = 256;
    velmar::CntImportBitmaps bitmaps{CntSet::Blank(24, kCanvasRows), CntSet::Blank(24, kCanvasRows),
                                     CntSet::Blank(24, kCanvasRows),
                                     CntSet::Blank(106, kCanvasRows)};
    ASSERT_EQ(velmar::DecodeCntFileSet(files, {.systems = 3}, bitmaps).status,
              CntImportStatus::Imported);

    // Pattern row r (from 1) of the sample, counted from the bottom.
    QImage drawn(folder.filePath(u"SWATCH.BMP"_qs));
    ASSERT_EQ(drawn.format(), QImage::Format_Indexed8);
    // Pattern rows count from 1, so r = 1 is the last scan line, height - 1.
    const auto drawnCell = [&](int r, int x) { return drawn.pixelIndex(x, drawn.height() - r); };
    // A plain row holds nothing but colours 1 and 2. Rows with other colours, such as those of the
    // cable, are left out of the comparison.
    const auto plain = [&](int r) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawnCell(r, x) != 1 && drawnCell(r, x) != 2) {
                return false;
            }
        }
        return true;
    };
    const cntfile::CntFile cnt = *cntfile::ReadCntFile(files.cnt);
    // One pattern row can be knitted in several passes, each with part of the needles, so the
    // needles are gathered by row and counted at the end.
    std::map<int, std::set<int>> knitted;  // plain pattern row -> needles seen knitting
    int k = 0;
    for (std::size_t j = 1; j <= cnt.pages.size(); ++j) {
        // Goes through the same three systems the decode was given, so that both walk the passes
        // in the same order.
        for (int m = 1; m <= 3; ++m) {
            cntfile::tagPellokSysPage page;
            cnt.pages[j - 1].GetSysPage(m, page);
            // An empty system page gives no row in the import, so it must not advance k.
            if (page.IsEmpty()) {
                continue;
            }
            // k moves on for every pass with work, before the test below skips transfers.
            // Otherwise later passes would be compared with the wrong row.
            const int y = kCanvasRows - 1 - k++;
            // The knitting passes; transfers of a cable name their row too.
            if (page.GetHighByte() == 0 || page.knitRow == 0 || !plain(page.knitRow)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "page " << j << ", pattern row " << page.knitRow);
            const int direction = bitmaps.funcLine.pixelIndex(
                static_cast<int>(CCompileAssist::GetFuncOffset(compile::funcline::kYarnDirection)),
                y);
            // The direction follows the page number: 1 on odd pages, 2 on even ones.
            EXPECT_EQ(direction, j % 2 == 1 ? 1 : 2);
            for (int x = 0; x < drawn.width(); ++x) {
                const int cell = bitmaps.knit.pixelIndex(x, y);
                // A blank cell means that this pass leaves the needle out. A knitted one must be 8
                // where the pattern has colour 1 and 9 where it has colour 2.
                if (cell != 0) {
                    EXPECT_EQ(cell, drawnCell(page.knitRow, x) == 1 ? 8 : 9) << "needle " << x;
                    knitted[page.knitRow].insert(x);
                }
            }
        }
    }
    // Without a plain row the loop below would check nothing and the test would pass.
    ASSERT_FALSE(knitted.empty());
    for (const auto& [row, needles] : knitted) {
        EXPECT_EQ(needles.size(), static_cast<std::size_t>(drawn.width())) << "pattern row " << row;
    }
}

// The command on a pattern of 40 x 30 cells, with the set's files written
// into a scratch folder and the dialog answered with a path.
class ImportCntCommand : public velmartest::MachineDatabaseCopy {
protected:
    // The size is a parameter so that a derived fixture can have canvases that match its own
    // pattern.
    explicit ImportCntCommand(QSize cells = {40, 30}) : m_cells(cells) {}

    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(m_cells.width(), m_cells.height());
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        // Reads the canvases while the window message is being handled, when the list behind its
        // pointer is valid. Copies are kept because the tests look at them after the command has
        // returned. Other messages are ignored.
        m_window.inspect = [this](const platform::WindowMessage& message) {
            if (message.number() != stitchbed::WM_EXPAND_KNIT) {
                return;
            }
            EXPECT_EQ(message.lParam(), 0);
            for (const stitchbed::BitmapInfoTag& entry :
                 *reinterpret_cast<std::list<stitchbed::BitmapInfoTag>*>(message.wParam())) {
                m_handed.push_back({entry.strViewType, entry.rcPlace, *entry.pBitmap});
            }
        };
        vektest::presenter().clear();
    }

    void Write(const velmar::CntFileSetBytes& files) {
        // Writes the CNT and PAT parts only; what a test sets in prm or ytx does not reach the
        // folder.
        const auto write = [this](const QString& extension, const cntfile::Bytes& bytes) {
            vektest::writeFile(m_base + extension,
                               QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size())));
        };
        write(u".CNT"_qs, files.cnt);
        write(u".PAT"_qs, files.pat);
    }

    // Runs the command with `path` typed into the dialog.
    bool Import(const QString& path) {
        // Registered before the command starts, because the command does not return while its
        // modal dialog is open.
        vektest::whenModal<velmar::CImportCntDlg>([path](velmar::CImportCntDlg& dialog) {
            dialog.PathEdit().setText(path);
            dialog.accept();
        });
        QToolBar bar;
        return m_machine->ExecMachineMenu(42948, &m_window, u"Untitled"_qs, bar);
    }

    struct Handed {
        QString viewType;
        platform::Rect place;
        QImage bitmap;
    };

    const QSize m_cells;
    std::unique_ptr<velmar::CVelmarType> m_machine;
    velmartest::MessageLog m_window;
    std::vector<Handed> m_handed;
    QString m_base = vektest::scratchFolder() + u"SET"_qs;
};

TEST_F(ImportCntCommand, TheCanvasesAreReplacedAndTheCarriersStartWhereTheSetSays) {
    CntSet set;
    CntSet::Knit(set.AddPage(), 1, 0b01);
    CntSet::Knit(set.AddPage(), 1, 0b10);  // carrier 2 first used on page 2
    Write(set.Files());
    // The file was written as .CNT; the dialog also has to take the extension in lower case.
    ASSERT_TRUE(Import(m_base + u".cnt"_qs));
    ASSERT_EQ(m_handed.size(), 4u);
    const QStringList views{u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_INTARSIA"_qs,
                            u"VIEW_TYPE_JACQUARD"_qs, u"VIEW_TYPE_FUNC_LINE"_qs};
    // The canvases must arrive in this order, each as large as its view's data rectangle and in
    // the view's own palette.
    for (qsizetype k = 0; k < views.size(); ++k) {
        const Handed& handed = m_handed[static_cast<std::size_t>(k)];
        stitchbed::CanvasInfoTag* canvas = nullptr;
        ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, views[k]));
        EXPECT_EQ(handed.viewType, views[k]);
        EXPECT_EQ(handed.place, canvas->rcData);
        EXPECT_EQ(handed.bitmap.size(), canvas->rcData.toQRect().size());
        EXPECT_EQ(handed.bitmap.colorTable(), canvas->pBitmap->colorTable());
    }
    const QImage& knit = m_handed[0].bitmap;
    EXPECT_EQ(knit.pixelIndex(0, knit.height() - 1), 8);
    // The PAT line has 8 codes and the canvas 40 columns, so needle 8 is the first without a
    // stitch.
    EXPECT_EQ(knit.pixelIndex(8, knit.height() - 1), 0) << "beyond the PAT line";
    // Index 1 is carrier 2, which first works on the second page and therefore starts on the
    // right.
    EXPECT_EQ(m_machine->YarnPositions()[1], velmar::YarnRight);
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

TEST_F(ImportCntCommand, AFailedImportKeepsTheCarriersAndSaysWhy) {
    // Page 2 would move carrier 2 to the right. The import fails over page 3, and the earlier side
    // must still be there.
    const std::uint8_t before = m_machine->YarnPositions()[1];
    CntSet set;
    CntSet::Knit(set.AddPage(), 1, 0b01);
    CntSet::Knit(set.AddPage(), 1, 0b10);
    CntSet::Knit(set.AddPage(), 1, 0b10, 9);  // beyond the PAT file
    Write(set.Files());
    EXPECT_FALSE(Import(m_base + u".CNT"_qs));
    EXPECT_EQ(m_machine->YarnPositions()[1], before);
    EXPECT_TRUE(m_handed.empty());
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(vektest::boxTextList()[0].contains(QDir::toNativeSeparators(m_base + u".CNT"_qs)));

    vektest::presenter().clear();
    // A missing PAT file is reported under its own name, not that of the CNT file typed into the
    // dialog.
    QFile::remove(m_base + u".PAT"_qs);
    EXPECT_FALSE(Import(m_base + u".CNT"_qs));
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(vektest::boxTextList()[0].contains(QDir::toNativeSeparators(m_base + u".PAT"_qs)));
}

TEST_F(ImportCntCommand, AnHcdFileMadeFromASetImportsItsParts) {
    CntSet set;
    CntSet::Knit(set.AddPage(), 1, 0b01);
    Write(set.Files());
    compile::tagMachineCompileInfo info;
    // Packs the set's files into an HCD file. The CNT file is then removed, so its pages can only
    // come from the package.
    ASSERT_EQ(compile::CCompileImpl::CF_1(m_base, info, {}, {}, compile::PellokTypeEnum{1}), 1);
    QFile::remove(m_base + u".CNT"_qs);
    ASSERT_TRUE(Import(m_base + u".HCD"_qs));
    ASSERT_EQ(m_handed.size(), 4u);
    EXPECT_EQ(m_handed[0].bitmap.pixelIndex(0, m_handed[0].bitmap.height() - 1), 8);

    // The compile library's own CNT part.
    compile::tagDataBufferInfo part;
    ASSERT_TRUE(part.Alloc(cntfile::Bytes{'K', 'C', 'W', 'K', 0, 0, 0, 0}));
    // Puts a CNT part of the other kind into the HCD file. The import must refuse it with its own
    // message and hand over no canvases.
    ASSERT_EQ(compile::CCompileImpl::CF_4(m_base + u".HCD"_qs, 1, part, {}), 1);
    m_handed.clear();
    EXPECT_FALSE(Import(m_base + u".HCD"_qs));
    EXPECT_TRUE(m_handed.empty());
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(
        vektest::boxTextList()[0].contains(u"HCD files of this kind cannot be imported."_qs));
}

TEST_F(ImportCntCommand, TheDialogWantsAPathOfMoreThanSixCharacters) {
    velmar::CImportCntDlg dialog(nullptr);
    // Five characters, too few for a path. QDialog's result is Rejected until the dialog closes
    // with another one, so this shows that accept did not go through.
    dialog.PathEdit().setText(u"a.CNT"_qs);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    EXPECT_EQ(vektest::boxTextList(), QStringList{u"please select knit file..."_qs});

    // Sets the answer to the file dialog that Browse opens; the chosen path must end up in the
    // edit field.
    vektest::presenter().scriptFile(u"/chosen/A.CNT"_qs);
    dialog.Browse();
    EXPECT_EQ(dialog.Path(), u"/chosen/A.CNT"_qs);
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    EXPECT_EQ(vektest::presenter().fileRequests()[0].filter, u"Knit CNT Files (*.CNT)"_qs);

    // Cancelling the dialog makes the command return false.
    vektest::whenModal<velmar::CImportCntDlg>([](velmar::CImportCntDlg& shown) { shown.reject(); });
    QToolBar bar;
    EXPECT_FALSE(m_machine->ExecMachineMenu(42948, &m_window, u"Untitled"_qs, bar));
}

// The jersey sample with colour 187 drawn into it, compiled by the compile
// program, imported through the command and compiled again from the
// imported canvases: the second import gives back what the first did.
class CntRoundTrip : public ImportCntCommand {
protected:
    CntRoundTrip() : ImportCntCommand({24, 128}) {}

    // The knit cells of colour `colour` in the canvases handed by an import
    // of `bmp`'s compiled set, as (row from the bottom, needle).
    std::set<std::pair<int, int>> CompiledAndImported(const QString& bmp, int colour) {
        const pellok::test::RunResult run =
            pellok::test::RunPellok3({u"LANGUAGE=english"_qs, u"FILE="_qs + bmp});
        EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
        m_handed.clear();
        // chopped(4) takes off ".BMP", leaving the base name under which the compile program wrote
        // its CNT file.
        EXPECT_TRUE(Import(bmp.chopped(4) + u".CNT"_qs))
            << vektest::boxTextList().join(u'\n').toStdString();
        std::set<std::pair<int, int>> cells;
        // This function returns a value, so an ASSERT cannot be used. The failure is recorded and
        // the empty set keeps the code below from reading a missing canvas.
        if (m_handed.size() != 4) {
            ADD_FAILURE() << "no canvases handed";
            return cells;
        }
        const QImage& knit = m_handed.front().bitmap;
        for (int y = 0; y < knit.height(); ++y) {
            for (int x = 0; x < knit.width(); ++x) {
                if (knit.pixelIndex(x, y) == colour) {
                    // Counted from the bottom, where the import starts, so the positions of two
                    // imports can be compared directly.
                    cells.emplace(knit.height() - 1 - y, x);
                }
            }
        }
        return cells;
    }

    // The handed canvases become the machine's, as the main window does.
    void TakeHanded() {
        for (const Handed& handed : m_handed) {
            stitchbed::CanvasInfoTag* canvas = nullptr;
            ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, handed.viewType));
            const QRect place = handed.place.toQRect();
            for (int y = 0; y < place.height(); ++y) {
                // Copies one byte per cell, which needs 8-bit bitmaps on both sides. It goes row
                // by row because the canvas and the handed bitmap can differ in line length and
                // starting column.
                std::memcpy(canvas->pBitmap->scanLine(place.top() + y) + place.left(),
                            handed.bitmap.constScanLine(y),
                            static_cast<std::size_t>(place.width()));
            }
        }
    }
};

TEST_F(CntRoundTrip, Colour187KnitsAgainAfterACompileImportCompileRoundTrip) {
    const QDir first(vektest::scratchFolder() + u"first"_qs);
    ASSERT_TRUE(QDir().mkpath(first.path()));
    const QDir sample(QStringLiteral(VEK_SAMPLES_FOLDER) + u"/jersey-cable"_qs);
    for (const QString& file : sample.entryList(QDir::Files)) {
        vektest::writeFile(first.filePath(file), vektest::readFile(sample.filePath(file)));
    }
    QImage drawn(first.filePath(u"SWATCH.BMP"_qs));
    ASSERT_EQ(drawn.format(), QImage::Format_Indexed8);
    // Draws needles 2 to 5 of the third row from the bottom, an area small enough to recognise
    // after the import.
    for (const int x : {2, 3, 4, 5}) {
        drawn.setPixel(x, drawn.height() - 3, 187);
    }
    ASSERT_TRUE(handykit::SaveBmpFile(drawn, first.filePath(u"SWATCH.BMP"_qs)));

    const std::set<std::pair<int, int>> imported =
        CompiledAndImported(first.filePath(u"SWATCH.BMP"_qs), 187);
    ASSERT_FALSE(imported.empty()) << "colour 187 comes back from the machine file";
    // Only the needles are compared with the drawing: a pattern row need not have the same number
    // among the imported rows.
    std::set<int> needles;
    for (const auto& [row, x] : imported) {
        needles.insert(x);
    }
    EXPECT_EQ(needles, (std::set<int>{2, 3, 4, 5}));

    // An ASSERT inside TakeHanded leaves only that helper, so this stops the test before it
    // compiles canvases that were not taken over.
    ASSERT_NO_FATAL_FAILURE(TakeHanded());
    // A folder of its own keeps the second compile from finding files of the first.
    const QString again = vektest::scratchFolder() + u"again/SWATCH.VEK"_qs;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(again).path()));
    ASSERT_TRUE(m_machine->CompileCanvas(again))
        << vektest::boxTextList().join(u'\n').toStdString();
    // Compiles the bitmap that CompileCanvas wrote beside the VEK file. This time rows and needles
    // must both match, since both sides are imports.
    EXPECT_EQ(CompiledAndImported(again.chopped(4) + u".BMP"_qs, 187), imported);
}

}  // namespace
