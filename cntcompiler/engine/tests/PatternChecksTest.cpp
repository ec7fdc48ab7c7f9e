/*
 * Runs the cam-conflict and option-column checks on small hand-made bitmaps and compares both the
 * result and the exact text shown. A test draws a knit and an option bitmap, hands them to the
 * compile state through the fixture, then runs a check that reaches them through the option
 * lookups. Rows and columns count from 0 in the bitmaps and from 1 in the messages. Because the
 * whole output is compared, a second message after the first fault would fail a test.
 */
#include "cntcompiler/engine/PatternChecks.h"
#include "cntcompiler/tests/TestBitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pellok {
namespace {

using Cells = std::map<int, std::uint8_t>;  // column -> value

class PatternChecksTest : public ::testing::Test {
protected:
    // The state holds only pointers, so the fixture owns the packed bitmaps and keeps them alive
    // for the later Run. A bitmap changed after this call has to be handed over again.
    void Use(const test::TestBitmap& knit, const test::TestBitmap& option) {
        m_knit = knit.Packed();
        m_option = option.Packed();
        state.knitBitmap = &*m_knit;
        state.usedWidth = m_knit->UsedWidth();
        state.optionBitmap = &*m_option;
    }

    // What the check showed, one line per message.
    std::string Run(bool (PatternChecks::*check)() const, bool expectPassed) {
        std::ostringstream out;
        StreamMessages sink(out);
        // The language is taken from the settings on each run, so a test can switch it after the
        // fixture is built.
        const ProgramMessages messages(sink, settings.chinese);
        const PatternChecks checks(lookups, messages);
        EXPECT_EQ((checks.*check)(), expectPassed);
        return out.str();
    }

    // Members are built in this order: the state needs the settings, and the lookups need the
    // state.
    CompileSettings settings = English();
    CompileState state{settings, false};
    OptionLookups lookups{state};

private:
    static CompileSettings English() {
        CompileSettings english;
        english.chinese = false;
        return english;
    }

    std::optional<PackedBitmap> m_knit;
    std::optional<PackedBitmap> m_option;
};

TEST_F(PatternChecksTest, CamConflictsReportTheNeedleThatCompletesThePair) {
    struct Case {
        Cells colours;
        int column;  // 0: the row passes
    };
    // The column is that of the right-hand needle of the pair, plus one: 112 at needle 3 clashes
    // with 4 at needle 10, which gives 11. Other needles may lie between the two.
    const std::vector<Case> cases{
        {{{10, 4}, {3, 112}}, 11},  // C with B
        {{{0, 119}, {5, 7}}, 6},    // B with C
        {{{1, 11}, {2, 118}}, 3},   // E with B
        {{{2, 14}, {5, 111}}, 6},   // D with A
        {{{4, 117}, {6, 12}}, 7},   // A with F
        {{{0, 13}, {9, 14}}, 10},   // E with C
        {{{0, 12}, {3, 6}}, 4},     // F with D
        {{{2, 14}}, 0},             // C and D alone
        {{{1, 13}}, 0},             // E and F alone
        {{{0, 4}, {1, 5}, {2, 14}, {3, 7}, {4, 6}}, 0},
        {{{0, 11}, {1, 12}, {2, 13}}, 0},
        {{{0, 116}, {1, 118}, {2, 111}, {3, 112}}, 0},
        {{{0, 14}, {1, 14}, {12, 13}}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        test::TestBitmap knit(14, 3);
        knit.Set(13, 0, 1);
        for (const auto& [needle, colour] : c.colours) {
            knit.Set(static_cast<std::uint32_t>(needle), 1, colour);
        }
        knit.Set(0, 2, 4).Set(1, 2, 112);  // never reached after a fault
        Use(knit, test::TestBitmap(106, 3));
        if (c.column == 0) {
            // Row 2 pairs 4 with 112, which is a fault of its own. A case meant to pass clears the
            // 4, leaving 112 alone.
            knit.Set(0, 2, 0);
            Use(knit, test::TestBitmap(106, 3));
            EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, true), "");
        } else {
            EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, false),
                      "(2 row," + std::to_string(c.column) + " col) triangle error...\n");
        }
    }
}

TEST_F(PatternChecksTest, OptionColumnsOutOfRange) {
    struct Case {
        Cells values;
        const char* message;  // nullptr: the row passes
    };
    // Values on both sides of each limit: column 9 takes 64 but not 65, and column 29 takes 16 and
    // 100 but not 17 or 101. A 20 in column 55 needs 31 in column 54, while 31 alone passes. With
    // two faults in a row only one is reported, so 65 in column 9 hides the 2 in column 28.
    const std::vector<Case> cases{
        {{{9, 64}, {28, 1}, {29, 16}, {30, 3}, {55, 20}, {54, 31}}, nullptr},
        {{{29, 100}}, nullptr},
        {{{54, 31}}, nullptr},
        {{{9, 65}, {28, 2}}, "(2 row) uwd error...\n"},
        {{{9, 255}}, "(2 row) uwd error...\n"},
        {{{28, 2}, {29, 17}}, "(2 row) rocking direction error...\n"},
        {{{29, 17}, {30, 4}}, "(2 row) rocking needles error...\n"},
        {{{29, 101}}, "(2 row) rocking needles error...\n"},
        {{{30, 4}, {55, 20}}, "(2 row) rocking plus error...\n"},
        {{{55, 20}, {54, 21}}, "(2 row) knit mode error...\n"},
        {{{55, 20}}, "(2 row) knit mode error...\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message == nullptr ? "passes" : c.message);
        test::TestBitmap option(106, 3);
        for (const auto& [column, value] : c.values) {
            option.Set(static_cast<std::uint32_t>(column), 1, value);
        }
        Use(test::TestBitmap(4, 2), option.Set(9, 2, 99));  // row 2 lies beyond the pattern
        if (c.message == nullptr) {
            EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, true), "");
        } else {
            EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, false), c.message);
        }
    }
}

TEST_F(PatternChecksTest, OptionColumnsIgnoreTheUserMicro) {
    test::TestBitmap option(106, 1);
    Use(test::TestBitmap(4, 1), option.Set(29, 0, 17).Set(9, 0, 1));
    state.overrideSwitch = 1;
    // The override offers 2 racking needles, but the error still comes from the 17 in column 29:
    // the check judges the bitmap's own value.
    state.overrideRecord[64 + overridebyte::RackingNeedles] = 2;
    EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, false), "(1 row) rocking needles error...\n");
}

TEST_F(PatternChecksTest, EmptyOrShortBitmapsPass) {
    test::TestBitmap knit(4, 3);
    knit.FillRow(2, 14);
    Use(knit, test::TestBitmap(106, 1));  // option rows 1 and 2 read 0
    EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, true), "");
    EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, true), "");

    // The 5 in column 28 would be a fault, but a knit bitmap without rows leaves nothing to check.
    Use(test::TestBitmap(4, 0), test::TestBitmap(106, 1).Set(28, 0, 5));
    EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, true), "");
    EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, true), "");
}

TEST_F(PatternChecksTest, ExpLeavesMarkedRowsOutOfTheReportedNumber) {
    // Rows 1 and 2 carry the column-6 mark; the fault is on row 2.
    test::TestBitmap knit(8, 4);
    knit.Set(1, 2, 5).Set(6, 2, 111);
    test::TestBitmap option(106, 4);
    option.Set(6, 1, 1).Set(6, 2, 3).Set(30, 2, 9);
    Use(knit, option);

    EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, false), "(3 row,7 col) triangle error...\n");
    EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, false), "(3 row) rocking plus error...\n");
    // The fault is on row index 2, reported as 3. With exp set, marked rows 1 and 2 are taken off,
    // the faulty row included, which gives 1. The column stays 7.
    settings.exp = true;
    EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, false), "(1 row,7 col) triangle error...\n");
    EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, false), "(1 row) rocking plus error...\n");
}

TEST_F(PatternChecksTest, ChineseMessages) {
    settings.chinese = true;
    test::TestBitmap knit(12, 2);
    knit.Set(10, 1, 4).Set(3, 1, 112);
    test::TestBitmap option(106, 2);
    struct Case {
        int column;
        std::uint8_t value;
        const char* message;
    };
    for (const auto& c : std::vector<Case>{{9, 65, "(2行)使用者巨集功能线错误...\n"},
                                           {28, 2, "(2行)摇床方向功能线错误...\n"},
                                           {29, 17, "(2行)摇床针数功能线错误...\n"},
                                           {30, 4, "(2行)摇床位功能线错误...\n"},
                                           {55, 20, "(2行)提花功能线错误...\n"}}) {
        // A fresh copy for each case keeps an earlier fault from being reported instead.
        test::TestBitmap faulty = option;
        Use(knit, faulty.Set(static_cast<std::uint32_t>(c.column), 1, c.value));
        EXPECT_EQ(Run(&PatternChecks::CheckOptionColumns, false), c.message);
    }
    EXPECT_EQ(Run(&PatternChecks::CheckCamConflicts, false), "2行,11列三角错误...\n");
}

}  // namespace
}  // namespace pellok
