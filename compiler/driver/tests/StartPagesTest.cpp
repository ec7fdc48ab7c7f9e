/*
 * Checks the fixed start sequence of a compile, 12 PAT lines and 22 pages, first on the engine's
 * own parts and then through a whole compile. One test emits the lines over a given bottom row and
 * reads them back as text; another emits the pages and compares them with a table and with values
 * that the 22 share. The last compiles one jersey with the page marks off and on: the sequence
 * must go before the rows, yet leave the report unchanged.
 */
#include "compiler/tests/DriverFixture.h"
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

using compile::tagCntDataPage;
using compiletest::DriverPattern;
using compiletest::KnitRowCore;
namespace CntWord = compile::CntWord;

constexpr std::uint32_t StartPagesWidth = 16;
constexpr std::size_t StartLines = 12;
constexpr std::size_t StartPages = 22;

// Gives one character for each of the first 16 needles: a dot for no code, the digit for codes 1
// to 9. Needle numbers are therefore positions in the text.
std::string LineText(std::span<const std::uint8_t> line) {
    std::string text;
    for (std::size_t needle = 0; needle < StartPagesWidth; ++needle) {
        const std::uint8_t code = compile::GetNeedleCode(line, needle);
        text += code == 0 ? '.' : static_cast<char>('0' + code);
    }
    return text;
}

struct StartLineCase {
    const char* name;
    const char* bottomRow;
    // When set, the sequence moves on only at the needles it codes: from needle 2 the codes 2, 4,
    // 5, 3, 5 land on needles 2, 4, 6, 8 and 10.
    bool everySecondNeedle;
    // PAT lines 1, 10 and 12: sequences 11, 2 and 0.
    std::array<const char*, 3> lines;
};

TEST(StartPages, TheStartLinesRepeatTheirCodesOverTheBottomRowsSpan) {
    for (const StartLineCase& c : {
             // The span's first needle takes the second code of its sequence.
             StartLineCase{.name = "needles 2 to 11",
             .bottomRow = "..1111111111....",
             .everySecondNeedle = false,
             .lines = {"..5454545454....", "..2453542453....", ".....5...4......"}},
             StartLineCase{.name = "every second needle",
             .bottomRow = "..1111111111....",
             .everySecondNeedle = true,
             .lines = {"..5.4.5.4.5.....", "..2.4.5.3.5.....", "........5......."}},
             // Codes 0 inside the span do not shorten it.
             StartLineCase{.name = "a gap in the span",
             .bottomRow = ".1....1.........",
             .everySecondNeedle = false,
             .lines = {".545454.........", ".245354.........", "....5..........."}},
             StartLineCase{.name = "no coded needle",
             .bottomRow = "",
             .everySecondNeedle = false,
             .lines = {"................", "................", "................"}},
         }) {
        SCOPED_TRACE(c.name);
        KnitRowCore engine(StartPagesWidth, 2);
        engine.Option(compile::OptionField19, c.everySecondNeedle ? 1 : 0);
        engine.core->Start().EmitStartPatLines(engine.Plan(c.bottomRow));
        const auto& lines = engine.core->Pages().PatLines();
        // Fatal, because the reads below go up to index 11.
        ASSERT_EQ(lines.size(), StartLines);
        EXPECT_EQ(LineText(lines[0]), c.lines[0]);
        EXPECT_EQ(LineText(lines[9]), c.lines[1]);
        EXPECT_EQ(LineText(lines[11]), c.lines[2]);
    }
}

// A page as the start table gives it: per system front and back as
// line/selector 1/selector 0 ("-" empty) and the carriers, then the start
// group and step, the carriers taken out and brought in.
std::string StartPageText(const tagCntDataPage& page) {
    std::ostringstream text;
    const auto bed = [&](int system, bool front) {
        if (page.GetPatLine(system, front) == 0) {
            text << "- ";
            return;
        }
        text << page.GetPatLine(system, front) << "/" << page.GetSelectWord(system, front, 1) << "/"
             << page.GetSelectWord(system, front, 0) << " ";
    };
    for (const int system : {1, 2}) {
        bed(system, true);
        bed(system, false);
        text << page.GetYarnMask(system) << " | ";
    }
    // Only the step is written in hex, so 0x5555 reads 5555. Without the return to decimal a
    // carrier mask of 128 would come out as 80.
    text << page.GetWord(CntWord::PackageWords + 1) << " " << std::hex
         << page.GetWord(CntWord::PackageWords + 2) << std::dec << " "
         << page.GetDword(CntWord::CarriersOutDword) << " "
         << page.GetDword(CntWord::CarriersInDword);
    return text.str();
}

constexpr std::array<const char*, StartPages> kStartTable{{
    "1/32/0 1/16/0 128 | - - 0 | 1 1 0 128",
    "1/16/0 1/32/0 128 | - - 0 | 1 5555 128 0",
    "2/32/0 2/16/0 128 | - - 0 | 2 1 0 128",
    "2/16/0 2/32/0 128 | - - 0 | 2 5555 128 0",
    "- - 0 | - - 0 | 3 1 0 0",
    "- - 0 | - - 0 | 3 2 0 0",
    "3/4/0 3/8/0 0 | 3/20/0 3/40/0 128 | 3 3 0 128",
    "4/16/0 4/32/0 128 | - - 0 | 3 5555 128 0",
    "5/32/0 5/16/0 128 | - - 0 | 4 1 0 128",
    "6/32/0 6/16/0 128 | - - 0 | 4 5555 128 0",
    "7/32/0 7/16/0 128 | - - 0 | 5 1 0 128",
    "7/16/0 7/32/0 128 | - - 0 | 5 5555 128 0",
    "8/32/0 8/16/0 128 | - - 0 | 6 1 0 128",
    "8/16/0 8/32/0 128 | - - 0 | 6 2 0 0",
    "9/32/0 9/0/0 128 | - - 0 | 6 3 0 0",
    "9/0/0 9/32/0 128 | - - 0 | 6 5555 128 0",
    "- - 0 | - - 0 | 7 1 0 0",
    "- - 0 | - - 0 | 7 2 0 0",
    "10/4/0 10/8/0 0 | 10/20/0 10/40/0 128 | 7 3 0 128",
    "11/16/0 11/32/0 128 | - - 0 | 7 5555 128 0",
    "12/16/0 12/32/0 128 | - - 0 | 8 1 0 128",
    "12/32/0 12/16/0 128 | - - 0 | 8 5555 128 0",
}};

TEST(StartPages, TheTwentyTwoStartPagesAreTheFixedTable) {
    KnitRowCore engine(StartPagesWidth, 2);
    engine.core->Start().EmitStartPageTable();
    const auto& pages = engine.core->Pages().Emitted();
    ASSERT_EQ(pages.size(), StartPages);
    EXPECT_EQ(engine.core->Pages().PageNo(), StartPages + 1);
    for (std::size_t i = 0; i < StartPages; ++i) {
        SCOPED_TRACE(i + 1);
        const tagCntDataPage& page = pages[i];
        EXPECT_EQ(StartPageText(page), kStartTable[i]);
        EXPECT_EQ(page.GetWord(CntWord::PackageWords), 1);
        EXPECT_EQ(page.GetWord(CntWord::Racking), 0x80);
        for (const int system : {1, 2}) {
            for (const bool front : {true, false}) {
                // The PAT line tells whether a bed is used: action kind 1 goes with a line and 0
                // without one, while cam code and density are the same for both.
                const bool used = page.GetPatLine(system, front) != 0;
                EXPECT_EQ(page.GetActionKind(system, front), used ? 1 : 0);
                EXPECT_EQ(page.GetCamCode(system, front), 0);
                EXPECT_EQ(page.GetDensityNo(system, front), 64);
            }
        }
        for (const std::size_t word : {CntWord::MachineValue69, CntWord::MachineValue71,
                                       CntWord::MachineValue72, CntWord::MachineValue73}) {
            EXPECT_EQ(page.GetWord(word), 24);
        }
        // The dwords of a page add up to 0 modulo 2 to the power of 32, as the unsigned sum wraps.
        // Changing one dword alone breaks this.
        std::uint32_t sum = 0;
        for (std::size_t dword = 0; dword < compile::CntPageDwords; ++dword) {
            sum += page.GetDword(dword);
        }
        EXPECT_EQ(sum, 0u);
    }
}

// The same jersey with and without the start sequence: the program begins
// with the 12 lines over the bottom row (colour 16 on needle 0 codes none)
// and the 22 pages, which the report leaves out.
TEST(StartPages, AMachineThatMarksItsPagesStartsWithThem) {
    std::vector<QString> reports;
    for (const std::uint32_t marks : {0u, 1u}) {
        SCOPED_TRACE(marks);
        DriverPattern pattern(StartPagesWidth, 3);
        pattern.pattern.Knit(0, {16});
        pattern.pattern.machine.cntMarks = marks;
        ASSERT_TRUE(pattern.Compile());
        const std::vector<std::string> lines = pattern.PatLines();
        const auto& pages = pattern.core->Pages().Emitted();
        if (marks != 0) {
            EXPECT_EQ(lines.at(1), ".545454545454545");
            ASSERT_EQ(pages.size(), StartPages + 3);
            // The row pages follow the 22 start pages, so the first is at index 22. Whichever
            // system knits it on the front bed, its PAT line must be 13, the first after the 12
            // start lines.
            const tagCntDataPage& firstRowPage = pages[StartPages];
            EXPECT_EQ(firstRowPage.GetPatLine(1, true) | firstRowPage.GetPatLine(2, true),
                      StartLines + 1);
        } else {
            EXPECT_EQ(pages.size(), 3u);
        }
        // The last box shown is this run's report. Sections 0 and 1 are the CNT and PAT counts;
        // what stands after them is not compared.
        reports.push_back(vektest::boxTexts().back().section(u"\n\n"_qs, 0, 1));
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[1], u"CNT rows:3\n\nPAT rows:3"_qs);
}

}  // namespace
