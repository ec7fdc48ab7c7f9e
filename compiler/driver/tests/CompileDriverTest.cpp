#include "compiler/tests/DriverFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using compiletest::DriverPattern;

constexpr std::uint32_t CompileDriverWidth = 12;
constexpr std::uint8_t Micro = 125;

const QString EndPageEmpty = u"Warning: end page is empty!"_qs;

bool CompileDriverShown(const QString& text) {
    const std::vector<QString> boxes = vektest::boxTexts();
    return std::find(boxes.begin(), boxes.end(), text) != boxes.end();
}

// The PAT lines the rows knitted: without the header line in front and the
// two sequence lines behind.
std::vector<std::string> RowLines(const DriverPattern& pattern) {
    std::vector<std::string> lines = pattern.PatLines();
    return {lines.begin() + 1, lines.end() - 2};
}

struct ParityCase {
    const char* name;
    std::uint32_t rows;
    std::size_t pages;
    bool warned;
};

// Each jersey row is a page; the program must end on an odd page.
TEST(CompileDriver, AnEvenPageCountGetsOneEmptyPageMore) {
    for (const ParityCase& c : {
             ParityCase{.name = "three rows", .rows = 3, .pages = 3, .warned = false},
             ParityCase{.name = "four rows", .rows = 4, .pages = 5, .warned = true},
         }) {
        SCOPED_TRACE(c.name);
        DriverPattern pattern(CompileDriverWidth, c.rows);
        ASSERT_TRUE(pattern.Compile());
        EXPECT_EQ(pattern.core->Pages().Emitted().size(), c.pages);
        EXPECT_EQ(CompileDriverShown(EndPageEmpty), c.warned);
        EXPECT_EQ(pattern.Part(compile::CntSlot).length, (c.pages + 1) * compile::CntPageBytes);
    }
}

TEST(CompileDriver, TheReportEndsACompile) {
    DriverPattern pattern(CompileDriverWidth, 4);
    ASSERT_TRUE(pattern.Compile());
    const std::vector<QString> boxes = vektest::boxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().startsWith(u"CNT rows:5\n\nPAT rows:4\n\nKnit efficiency:40%\n\n"_qs))
        << boxes.back().toStdString();
}

// A pass of colour 190 alone knits no row of its own; the loops it leaves
// are what the connect pass sees, so the back row after it needs none.
TEST(CompileDriver, APassOfSpecialColoursAloneConnectsWhatItKnitted) {
    DriverPattern pattern(CompileDriverWidth, 4);
    pattern.KnitRow(1, 190);
    pattern.KnitRow(2, 2);
    pattern.KnitRow(3, 2);
    ASSERT_TRUE(pattern.Compile());
    EXPECT_EQ(RowLines(pattern), (std::vector<std::string>{pattern.Line('1'), pattern.Line('4'),
                                                           pattern.Line('2'), pattern.Line('2')}));
}

// The row handler is what refuses a yarn out of work; a pass it never
// sees knits without.
TEST(CompileDriver, APassOfSpecialColoursAloneRunsNoRowHandler) {
    for (const std::uint8_t colour : {std::uint8_t{190}, std::uint8_t{1}}) {
        SCOPED_TRACE(colour);
        DriverPattern pattern(CompileDriverWidth, 3);
        pattern.KnitRow(1, colour);
        pattern.Func(1, 16, 1, 2);
        EXPECT_EQ(pattern.Compile(), colour == 190);
        EXPECT_EQ(CompileDriverShown(u"2 row yarn err."_qs), colour != 190);
    }
}

struct UwdCase {
    const char* name;
    bool passValue;
    std::vector<std::string> lines;
};

// Row 1 knits micro colour 125 on needles 1 to 11 (UWD rows 0 to 2 knit it
// as colour 1) and colour 1 on needle 0; the rows after it knit on the back.
TEST(CompileDriver, AUwdRowKnitsOnePassForEachOfItsRows) {
    const std::string all(CompileDriverWidth, '1');
    const std::string micro = '.' + std::string(CompileDriverWidth - 1, '1');
    const std::string back(CompileDriverWidth, '2');
    for (const UwdCase& c : {
             // Passes by colour rows: three, and no connect pass after the last.
             UwdCase{.name = "colour rows",
             .passValue = false,
             .lines = {all, all, micro, micro, back, back}},
             // A pass value on UWD row 1: two passes, the last connected.
             UwdCase{.name = "pass value",
             .passValue = true,
             .lines = {all, all, micro, std::string(CompileDriverWidth, '4'), back, back}},
         }) {
        SCOPED_TRACE(c.name);
        DriverPattern pattern(CompileDriverWidth, 4);
        pattern.pattern.Knit(1, std::vector<std::uint8_t>(CompileDriverWidth - 1, Micro), 1);
        pattern.Func(1, 2, 1, 1);
        for (int uwdRow = 0; uwdRow < 3; ++uwdRow) {
            pattern.pattern.UwdFlag(1, uwdRow, Micro, 1);
        }
        if (c.passValue) {
            pattern.pattern.UwdValue(1, 1, 20, 1, 1);
        }
        pattern.KnitRow(2, 2);
        pattern.KnitRow(3, 2);
        ASSERT_TRUE(pattern.Compile());
        EXPECT_EQ(RowLines(pattern), c.lines);
    }
}

// Rows that the Converting stage inserted are not counted in the rows a
// message names.
TEST(CompileDriver, MessagesLeaveOutTheRowsTheConversionInserted) {
    for (const bool converted : {false, true}) {
        SCOPED_TRACE(converted);
        DriverPattern pattern(CompileDriverWidth, 4);
        pattern.Func(1, 1, 7, 1);
        pattern.Func(2, 16, 1, 2);
        pattern.core = std::make_unique<compile::CCompileCore>();
        EXPECT_FALSE(pattern.core->Compile(pattern.pattern.set, pattern.pattern.machine,
                                           pattern.pattern.options, converted));
        EXPECT_EQ(vektest::boxTexts(),
                  std::vector<QString>{converted ? u"2 row yarn err."_qs : u"3 row yarn err."_qs});
        vektest::presenter().clear();
    }
}

// Structure rows without a step knit nothing: the pages end as one empty
// page, which is no machine file.
TEST(CompileDriver, ACompileThatKnitsNoStitchFailsWithAMessage) {
    DriverPattern pattern(CompileDriverWidth, 3);
    for (std::uint32_t row = 0; row < 3; ++row) {
        pattern.Func(row, 14, 1, 101);
        pattern.Func(row, 14, 2, 0);
    }
    EXPECT_FALSE(pattern.Compile());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"no stitch was compiled: no row of the "
                                                        u"pattern knits anything."_qs});
    EXPECT_TRUE(pattern.Part(compile::CntSlot).IsEmpty());
}

// An economy(1) block still open after the last row fails once the SET
// part is made: what the compile wrote is dropped with what the slots held.
TEST(CompileDriver, AFailedCompileLeavesNoneOfItsParts) {
    DriverPattern pattern(CompileDriverWidth, 3);
    for (std::uint32_t row = 0; row < 3; ++row) {
        pattern.Func(row, 1, 1, 2);
    }
    for (const std::size_t slot : {compile::CntSlot, compile::PatSlot, compile::PrmSlot}) {
        pattern.pattern.set.parts[slot].Alloc(16);
    }
    EXPECT_FALSE(pattern.Compile());
    ASSERT_FALSE(vektest::boxTexts().empty());
    EXPECT_EQ(vektest::boxTexts().back(), u"economy(1) 4 row cycle err."_qs);
    for (const std::size_t slot :
         {compile::CntSlot, compile::PatSlot, compile::PrmSlot, compile::SetPartSlot,
          compile::RowMapSlot, compile::ScopeRecordSlot, compile::GlovesChainSlot,
          compile::MarkedRowPagesSlot}) {
        EXPECT_TRUE(pattern.Part(slot).IsEmpty()) << slot;
    }
    EXPECT_FALSE(pattern.Part(compile::KnitImageSlot).IsEmpty());
}

}  // namespace
