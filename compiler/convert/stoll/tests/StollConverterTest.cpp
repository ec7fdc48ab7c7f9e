/*
 * Converts small knitting programs and reads the result back from the CNT pages, the CNT header
 * and the PAT shape. Most tests pass program and jacquard as text through one helper, which
 * gathers the status, the parts and the printed lines. The carrier marking and the position check
 * are also run directly on hand-built pages. The last tests go through files, where the number of
 * systems selects the program file, and through the exported call that writes the HCD file.
 */
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/convert/stoll/CarrierPositionCheck.h"
#include "compiler/convert/stoll/PatImage.h"
#include "compiler/convert/stoll/StollCarrierMarking.h"
#include "compiler/convert/stoll/StollConverter.h"
#include "compiler/convert/stoll/StollTicks.h"
#include "compiler/tests/StollProgramFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <span>

using namespace compile;
using namespace compile::stoll;

namespace {

const QByteArray& TwoRows = stolltest::TwoRowProgram;
const QByteArray& Jacquard = stolltest::TwoRowJacquard;

// What one conversion left behind. The page methods need a CNT part that was really produced,
// since a failed conversion leaves it empty.
struct StollConverterConversion {
    StollStatus status = StollStatus::Converted;
    StollParts parts;
    QStringList said;

    std::uint32_t Header(std::size_t dword) const {
        return tagCntFileHeader::Read(parts.cnt)[dword];
    }
    // The header fills the first page-sized block and is not counted: a part of 5 blocks has 4
    // pages. An empty part would wrap around below zero.
    std::size_t PageCount() const { return parts.cnt.size() / CntPageBytes - 1; }
    // Page `number` (1-based) as the CNT part holds it.
    tagCntDataPage2 Page(std::size_t number) const {
        tagCntDataPage2 page;
        // Block 0 is the header, so the 1-based page number is also the block index. It must not
        // exceed PageCount().
        const std::span<const std::uint8_t> image =
            std::span(parts.cnt).subspan(number * CntPageBytes, CntPageBytes);
        // Words are stored low byte first: the bytes 0x40 0x00 make the word 0x0040.
        for (std::size_t word = 0; word < CntPageBytes / 2; ++word) {
            page.SetWord(word,
                         static_cast<std::uint16_t>(image[2 * word] | image[2 * word + 1] << 8));
        }
        return page;
    }
};

StollConverterConversion convert(const QByteArray& program, const StollControlParmTag& params = {},
                                 int systems = 3, const QByteArray& jacquard = Jacquard) {
    StollConverterConversion conversion;
    StollDiagnostics diagnostics;
    // Set before the converter is built. The lambda appends to the local result by reference, so
    // that result has to outlive the run.
    diagnostics.printLine = [&](const QString& line) { conversion.said.push_back(line); };
    conversion.status = StollConverter(systems, params, diagnostics)
                            .ConvertTexts(jacquard, program, conversion.parts);
    return conversion;
}

// A missing tick is recorded as a failure of the calling test, which still goes on with the value
// returned here.
std::uint16_t tickValue(const tagCntDataPage2& page, int system, int number, TickFlag flag) {
    std::uint16_t value = 0;
    EXPECT_GE(FindTick(page, system, number, flag, &value), 0) << system << " " << number;
    return value;
}

// The program and jacquard file `name` in a fresh folder: the path of the
// program without extension.
QString writeProgram(const QString& name, const QByteArray& program, const QString& prefix) {
    // Only the program file carries the machine prefix. The returned path has neither prefix nor
    // extension because the converter adds both.
    const QDir folder(vektest::scratchFolder());
    vektest::writeFile(folder.filePath(name + u".jac"_qs), Jacquard);
    vektest::writeFile(folder.filePath(prefix + name + u".sin"_qs), program);
    return folder.filePath(name);
}

}  // namespace

TEST(StollConverter, ConvertsAProgramIntoCntPages) {
    const StollConverterConversion conversion = convert(TwoRows);
    ASSERT_EQ(conversion.status, StollStatus::Converted);
    ASSERT_EQ(conversion.PageCount(), 4u) << "three pages and one to make them even";
    EXPECT_EQ(conversion.Header(0), CntPartMagic);
    EXPECT_EQ(conversion.Header(1), 0x01010109u);
    // Dword 2 follows the number of systems given to the converter, and dword 3 counts the pages
    // with the padding page included.
    EXPECT_EQ(conversion.Header(2), 3u);
    EXPECT_EQ(conversion.Header(3), 4u);
    EXPECT_EQ(conversion.Header(4), 2u) << "the page before the first row and the last";
    // Follows the number of carriers brought in: with three carriers in the yarn group it becomes
    // 3.
    EXPECT_EQ(conversion.Header(5), 1u);
    EXPECT_EQ(conversion.Header(6), 1u);
    EXPECT_EQ(conversion.Header(7), 0u);
    EXPECT_EQ(conversion.Header(10), 2u);

    const tagCntDataPage2 row = conversion.Page(2);
    const tagCntDataPage2 back = conversion.Page(3);
    const tagCntDataPage2 last = conversion.Page(4);
    // Carrier 1 is bit 0 of the carrier masks. It comes in on page 2 and goes out on page 3, its
    // last row.
    EXPECT_EQ(row.GetDword(StollWord::YarnInDword), 1u);
    EXPECT_EQ(back.GetDword(StollWord::YarnOutDword), 1u);
    EXPECT_EQ(back.GetWord(StollWord::YarnFlags1), 0x40) << "out on an odd page";
    EXPECT_EQ(back.GetWord(StollWord::YarnFlags2), 4);
    // Brought in on an even page, the carrier starts at the far end.
    EXPECT_EQ(tickValue(row, 1, 1, TickFlag::Start), 39);
    EXPECT_EQ(tickValue(row, 1, 1, TickFlag::End), 40);
    // The way back begins at 40, where the row before it ended.
    EXPECT_EQ(tickValue(back, 1, 1, TickFlag::Start), 40);
    EXPECT_EQ(tickValue(back, 1, 1, TickFlag::End), 8000) << "out to the right";
    EXPECT_EQ(row.GetWord(StollWord::Racking), RackingRight) << "mirrored";
    EXPECT_EQ(row.GetWord(StollWord::RackingPitches), 2);
    // The number of the program line that holds the '>>'.
    EXPECT_EQ(row.GetRowNo(1, false), 50);

    for (std::size_t number = 1; number <= 4; ++number) {
        const tagCntDataPage2 page = conversion.Page(number);
        EXPECT_EQ(page.GetWord(StollWord::LastPage), number == 4 ? 1 : 0) << number;
        EXPECT_EQ(page.GetWord(StollWord::TickFlag), number == 2 || number == 3 ? 2 : 0) << number;
    }
    // Comparing with a whole page built here shows that the padding differs from an empty page in
    // these two words and nowhere else.
    tagCntDataPage2 padding;
    padding.SetWord(StollWord::Racking, RackingRight);
    padding.SetWord(StollWord::LastPage, 1);
    EXPECT_EQ(last, padding);

    // A PAT row takes at least 4 bytes at two needles a byte, hence the width of 8.
    const std::optional<PatImageShape> pat = ReadPatShape(conversion.parts.pat);
    ASSERT_TRUE(pat.has_value());
    EXPECT_EQ(pat->width, 8) << "trimmed: fewer than 7 rows";
    EXPECT_EQ(pat->height, 1);
}

TEST(StollConverter, ATwoSystemMachineExchangesSystemsOnOddPages) {
    // The three-system result serves as the reference: there the work of page 3 stays on system 1,
    // while the two-system machine has it on system 2 and leaves system 1 without carriers.
    const StollConverterConversion three = convert(TwoRows, {}, 3);
    const StollConverterConversion two = convert(TwoRows, {}, 2);
    ASSERT_EQ(two.status, StollStatus::Converted);
    EXPECT_EQ(two.Header(2), 2u);
    EXPECT_EQ(two.Page(2), three.Page(2)) << "even pages stay";
    const tagCntDataPage2 back = two.Page(3);
    EXPECT_EQ(back.GetYarnMask(1), 0u);
    EXPECT_EQ(back.GetYarnMask(2), 1u);
    EXPECT_EQ(back.GetActionKind(2, true), 1);
    EXPECT_EQ(tickValue(back, 2, 1, TickFlag::End), 8000);
}

TEST(StollConverter, TheYarnMaskDropsCarriersFromEveryPage) {
    QByteArray program = TwoRows;
    // One group with three carriers, so that the mask has something to drop and something to
    // leave.
    program.replace("Y:A;", "Y:A=B=C;");
    StollControlParmTag params;
    params.YarnMask = 0x0101;
    for (const std::uint32_t mask : {0U, 0x0101U}) {
        params.YarnMask = mask;
        const StollConverterConversion conversion = convert(program, params);
        ASSERT_EQ(conversion.status, StollStatus::Converted) << mask;
        const tagCntDataPage2 row = conversion.Page(2);
        // Carrier 11 is bit 8, so the mask 0x0101 removes carriers 1 and 11 and leaves carrier 2.
        // With a start and an end tick for a carrier, the count falls from 6 to 2.
        const std::uint32_t all = CarrierBitOf(1) | CarrierBitOf(2) | CarrierBitOf(11);
        EXPECT_EQ(row.GetYarnMask(1), all & ~mask) << mask;
        EXPECT_EQ(row.GetDword(StollWord::YarnInDword), all & ~mask) << mask;
        EXPECT_EQ(CountTicks(row), mask == 0 ? 6 : 2) << mask;
        EXPECT_EQ(conversion.Header(5), mask == 0 ? 3u : 1u) << mask;
    }
}

TEST(StollConverter, FailuresHaveTheirCodesAndReasons) {
    QByteArray broughtInOnSystem2 = TwoRows;
    // Brought in on system 2 before the first row: system 1 knits with it.
    broughtInOnSystem2.replace("50 >>", "45 Y-1A:F1B C; Y-1A:F1B\n46 S2\n50 >>");
    // With both switches at 0 no carriers are placed, and the program that fails with the default
    // parameters converts.
    StollControlParmTag placeNothing;
    placeNothing.AutoYarn = 0;
    placeNothing.YarnPos = 0;
    struct Case {
        const char* name;
        QByteArray program;
        StollControlParmTag params;
        QByteArray jacquard;
        StollStatus status;
        QString reason;
    };
    const Case cases[] = {
        {"no END",
         "10 >>\n",
         {},
         Jacquard,
         StollStatus::UnknownData,
         u"no program line at or after 11"_qs},
        {"jacquard lines of two widths",
         TwoRows,
         {},
         Jacquard + stolltest::JacquardLine(20, "4.", "4."),
         StollStatus::CompressData,
         {}},
        {"a carrier that knits no needle where it ends",
         broughtInOnSystem2,
         {},
         Jacquard,
         StollStatus::CntNum,
         u"carrier 1 knits page 1 without a needle where it ends"_qs},
        {"the same without placing carriers",
         broughtInOnSystem2,
         placeNothing,
         Jacquard,
         StollStatus::Converted,
         {}},
    };
    for (const Case& c : cases) {
        const StollConverterConversion conversion = convert(c.program, c.params, 3, c.jacquard);
        EXPECT_EQ(conversion.status, c.status) << c.name;
        const bool failed = conversion.status != StollStatus::Converted;
        // A successful run may print lines too, such as the comments of the program, so the last
        // line counts as a reason only after a failure.
        EXPECT_EQ(failed && !conversion.said.isEmpty() ? conversion.said.back() : QString(),
                  c.reason)
            << c.name;
        EXPECT_EQ(conversion.parts.cnt.empty(), c.status != StollStatus::Converted) << c.name;
    }
}

TEST(StollCarrierMarking, CarriersComeInOnTheirFirstRowAndGoOutAfterTheirLast) {
    // Page 1 brings carrier 1 in on system 1 (an action of its own before
    // it knits); carriers 1 and 2 knit on page 2; carrier 2 on page 3.
    std::vector<tagCntDataPage2> pages(4);
    pages[0].AddYarnToSystem(1, 1, false);
    pages[1].SetYarnMask(1, CarrierBitOf(1));
    pages[1].SetYarnMask(2, CarrierBitOf(2));
    pages[2].SetYarnMask(2, CarrierBitOf(2));
    // A value already in the flags word must not survive the marking: page 3 is expected to hold
    // 0x40, not 0x50.
    pages[2].SetWord(StollWord::YarnFlags1, 0x10);

    // The first call returns a new list and the second changes that list in place, so carriers are
    // marked out on pages that already have their marks for coming in.
    std::vector<tagCntDataPage2> marked = MarkCarriersIn(pages);
    MarkCarriersOut(marked);
    struct Expected {
        std::uint32_t system1;
        std::uint32_t in;
        std::uint32_t out;
        std::uint16_t flags1;
        std::uint16_t flags2;
    };
    // The bring-in of page 1 moves to page 2, where carriers 1 and 2 first knit, so the in mask
    // there is 1 + 2 = 3. Carrier 1 knits last on page 2 and carrier 2 on page 3, which gives the
    // out masks 1 and 2.
    const Expected expected[] = {
        {.system1 = 0, .in = 0, .out = 0, .flags1 = 0, .flags2 = 0},
        {.system1 = 1, .in = 3, .out = 1, .flags1 = 4, .flags2 = 1},
        {.system1 = 0, .in = 0, .out = 2, .flags1 = 0x40, .flags2 = 4},
        {.system1 = 0, .in = 0, .out = 0, .flags1 = 0, .flags2 = 0},
    };
    for (std::size_t k = 0; k < marked.size(); ++k) {
        const tagCntDataPage2& page = marked[k];
        EXPECT_EQ(page.GetYarnMask(1), expected[k].system1) << k;
        EXPECT_EQ(page.GetDword(StollWord::YarnInDword), expected[k].in) << k;
        EXPECT_EQ(page.GetDword(StollWord::YarnOutDword), expected[k].out) << k;
        EXPECT_EQ(page.GetWord(StollWord::YarnFlags1), expected[k].flags1) << k;
        EXPECT_EQ(page.GetWord(StollWord::YarnFlags2), expected[k].flags2) << k;
    }
}

TEST(StollConverter, ACarrierBroughtInOnBothSidesFailsThePositionCheck) {
    std::vector<tagCntDataPage2> pages(2);
    pages[0].SetDword(StollWord::YarnInDword, CarrierBitOf(12));
    pages[1].SetDword(StollWord::YarnInDword, CarrierBitOf(12));
    try {
        CheckCarrierPositions(pages, 40);
        // Reached only if nothing was thrown. Without this line a check that accepts the pages
        // would let the test pass.
        ADD_FAILURE() << "checked";
    } catch (const StollConversionError& error) {
        // A missing jacquard file has the same status, so it is the reason that tells the two
        // apart.
        EXPECT_EQ(error.Status(), StollStatus::OpenFileError);
        EXPECT_EQ(error.Reason(), u"carrier 12 is brought in on both odd and even pages"_qs);
    }
}

TEST(StollConverter, ReadsTheProgramFileOfTheMachine) {
    // The prefix goes before the file name, after the last slash, and the dot in the folder name
    // is left alone. One system selects CMS301, while 2 and 4 systems share CMS320TC.
    EXPECT_EQ(StollConverter::ProgramPathOf(u"/a/b.c/KNIT"_qs, 1), u"/a/b.c/CMS301.KNIT.sin"_qs);
    EXPECT_EQ(StollConverter::ProgramPathOf(u"/a/KNIT"_qs, 2), u"/a/CMS320TC.KNIT.sin"_qs);
    EXPECT_EQ(StollConverter::ProgramPathOf(u"KNIT"_qs, 4), u"CMS320TC.KNIT.sin"_qs);

    const QString name = writeProgram(u"ONE"_qs, TwoRows, u"CMS301."_qs);
    QStringList said;
    StollDiagnostics diagnostics;
    diagnostics.printLine = [&](const QString& line) { said.push_back(line); };
    StollParts parts;
    EXPECT_EQ(StollConverter(1, {}, diagnostics).Convert(name, parts), StollStatus::Converted);
    // Comment lines of the program are printed with their line number.
    EXPECT_EQ(said.front(), u"10 C two rows of carrier A"_qs);

    // The list keeps growing from run to run, and the next check compares it as a whole.
    said.clear();
    // Three systems need another prefix than the file written above. The jacquard file is there,
    // so the failure comes from the program.
    EXPECT_EQ(StollConverter(3, {}, diagnostics).Convert(name, parts), StollStatus::UnknownData);
    EXPECT_EQ(said, QStringList{u"Sin文件打开失败"_qs});
    // Neither file exists under this name. The status is that of the jacquard file, which is
    // therefore opened before the program.
    EXPECT_EQ(StollConverter(1, {}, diagnostics).Convert(name + u"X"_qs, parts),
              StollStatus::OpenFileError);
    EXPECT_EQ(GetStollConverterVersion(), 100002);
}

TEST(StollExports, AProgramBecomesTheHcdFileBesideIt) {
    const QString name = writeProgram(u"SWEATER"_qs, TwoRows, u"CMS320TC."_qs);
    tagMachineCompileInfo info;
    // The export returns 1 for success and 0 for failure. Two systems make it look for the
    // CMS320TC prefix used above.
    ASSERT_EQ(CCompileImpl::CF_0(name, info, tagBuildHcdInfo{}, 2, StollControlParmTag{}), 1);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_EQ(info.knittingSystems, 2u);
    EXPECT_EQ(info.cntRecordSize, 580u);
    EXPECT_EQ(info.cntPageCount, 4u);
    EXPECT_EQ(info.patWords[0], 8u);

    tagHcdBufferInfo parts;
    ASSERT_EQ(CCompileImpl::CF_5(name + u".HCD"_qs, parts, 1, nullptr), 1);
    const std::span<const std::uint8_t> cnt = parts.parts[CntSlot].bytes();
    // One block for the header and four for the pages, matching the page count reported in info.
    ASSERT_EQ(cnt.size(), 5u * CntPageBytes);
    EXPECT_EQ(tagCntFileHeader::Read(cnt)[1], 0x01010109u);
    EXPECT_EQ(parts.parts[PatSlot].GetWord(1), 1) << "one PAT row";
}

TEST(StollExports, FilesNamedInCapitalsAreFoundByTheirName) {
    const QDir folder(vektest::scratchFolder());
    vektest::writeFile(folder.filePath(u"CAPITALS.JAC"_qs), Jacquard);
    // The converter forms its path with a lower-case .sin, so on a file system that tells case
    // apart this file is found only by a search that ignores case.
    vektest::writeFile(folder.filePath(u"CMS320TC.CAPITALS.SIN"_qs), TwoRows);
    tagMachineCompileInfo info;
    EXPECT_EQ(CCompileImpl::CF_0(folder.filePath(u"CAPITALS"_qs), info, tagBuildHcdInfo{}, 2,
                                 StollControlParmTag{}),
              1);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"CAPITALS.HCD"_qs)));
}

TEST(StollExports, AProgramThatDoesNotConvertIsToldAndWritesNothing) {
    const QString name = QDir(vektest::scratchFolder()).filePath(u"MISSING"_qs);
    tagMachineCompileInfo info;
    // Boxes shown earlier would otherwise be counted below.
    vektest::presenter().clear();
    EXPECT_EQ(CCompileImpl::CF_0(name, info, tagBuildHcdInfo{}, 2, StollControlParmTag{}), 0);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"open file err.[-1]"_qs);
    EXPECT_FALSE(QFile::exists(name + u".HCD"_qs));
}
