/*
 * Checks the figures of the report that ends a compile, the text made from them and the hint box
 * that shows it. No test runs a compile: Work fills the current page, Append moves it to the page
 * list and AddPatLines sizes the PAT list. The figures are then read back from Closing().
 */
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using compiletest::Front;

using compile::CCompileCore;
using Figures = compile::ClosingStages::CompileReportFigures;

class CompileReport : public testing::Test, public compiletest::PageCore {
protected:
    CompileReport() : PageCore(20, 2) {}

    void Append() {
        // The list takes the page before InitPage clears it, so the next Work begins on a blank
        // current page.
        core->Pages().CheckPackageRockingNeedle(core->Pages().CurPage(), 0, 0, 0);
        compile::PageList::InitPage(core->Pages().CurPage());
    }
    // The three lines that are no rows and `rows` lines of the program.
    void AddPatLines(std::size_t rows) {
        // Sets the total and does not add to it: 5 rows give 8 lines, however many there were
        // before.
        core->Pages().PatLines().resize(rows + 3, compile::PatLine(10, 0));
    }
};

TEST_F(CompileReport, CountsRowsAndEmptySlotsLeavingOutStartPages) {
    // A start page, then a page on which system 2 does nothing but carry a
    // density and a row, then a page on which both systems work.
    Work(1, Front, 0, 19, 1, 0b0001);
    // The package words make this a start page, so it counts neither as a row nor in the
    // efficiency.
    core->Pages().CurPage().SetWord(compile::CntWord::PackageWords, 1);
    core->Pages().CurPage().SetWord(compile::CntWord::PackageWords + 1, 1);
    Append();
    Work(1, Front, 0, 19, 1, 0b0001);
    // A density and a row number are no work, so this slot stays empty: 1 + 2 slots used out of 2
    // pages x 2 systems is 75%.
    core->Pages().CurPage().SetDensityNo(2, Front, 7);
    core->Pages().CurPage().SetRowNo(2, 3, true);
    Append();
    Work(1, Front, 0, 9, 1, 0b0001);
    Work(2, Front, 10, 19, 1, 0b0010);
    Append();
    AddPatLines(5);

    const Figures figures = core->Closing().GetCompileReportFigures();
    EXPECT_EQ(figures.cntRows, 2u);
    EXPECT_EQ(figures.patRows, 5u);
    EXPECT_EQ(figures.efficiency, 75u) << "3 of 4 system slots used";
}

TEST_F(CompileReport, StartLinesAreNoPatRows) {
    AddPatLines(20);
    EXPECT_EQ(core->Closing().GetCompileReportFigures().patRows, 20u);
    // With page marks on, the twelve start lines come off as well: 23 lines - 3 - 12 = 8.
    pattern.machine.cntMarks = 1;
    Rebind();
    AddPatLines(20);
    EXPECT_EQ(core->Closing().GetCompileReportFigures().patRows, 8u);
}

TEST_F(CompileReport, ProgramWithoutPagesHasNoEfficiency) {
    // No pages means no system slots to divide by; the efficiency is then 0.
    const Figures figures = core->Closing().GetCompileReportFigures();
    EXPECT_EQ(figures.cntRows, 0u);
    EXPECT_EQ(figures.efficiency, 0u);
    EXPECT_EQ(figures.patRows, 0u);
}

TEST_F(CompileReport, LinesShowTimesAsHoursMinutesSeconds) {
    // 3661 seconds are 3600 + 60 + 1, hence 01:01:01; each field is padded to two digits.
    const Figures figures{.cntRows = 12,
                          .patRows = 4,
                          .efficiency = 62,
                          .knitTimeHigh = 3661,
                          .knitTimeMiddle = 59,
                          .knitTimeLow = 36000};
    EXPECT_EQ(compile::ClosingStages::FormatCompileReport(figures),
              u"CNT rows:12\n\nPAT rows:4\n\nKnit efficiency:62%\n\n"
              u"Knit time(high):  01:01:01\n\nKnit time(middle):00:00:59\n\n"
              u"Knit time(low):   10:00:00"_qs);
}

TEST_F(CompileReport, IsShownInAHintBox) {
    // The presenter outlives a test, so boxes shown earlier would spoil the count of one.
    vektest::presenter().clear();
    core->ShowCompileReport();
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    const auto& box = vektest::presenter().boxes()[0];
    EXPECT_EQ(box.caption, u"hint"_qs);
    EXPECT_EQ(box.icon, platform::BoxIcon::Information);
    EXPECT_TRUE(box.text.startsWith(u"CNT rows:0\n\nPAT rows:0"_qs)) << box.text.toStdString();
}

}  // namespace
