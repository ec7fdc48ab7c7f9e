#include "compiler/tests/DriverFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using compiletest::DriverPattern;
using compiletest::PassesOfRow;
using compiletest::YarnPass;

constexpr std::uint32_t IntarsiaRowsWidth = 12;
constexpr std::uint32_t IntarsiaRowsRows = 4;
// Intarsia colours 2 and 3 name yarns 2 and 3.
constexpr std::uint8_t IntarsiaRowsYarnA = 2;
constexpr std::uint8_t IntarsiaRowsYarnB = 3;
using compiletest::BackKnit;

// Four intarsia rows of jersey: yarn A knits needles 0 to 5 + row (5 - row
// with `narrowing`), yarn B the rest; row 1 knits on the back bed. Both
// carriers start on the left.
DriverPattern IntarsiaPattern(bool narrowing = false) {
    DriverPattern pattern(IntarsiaRowsWidth, IntarsiaRowsRows);
    compile::tagDataBufferInfo& intarsia = pattern.pattern.set.parts[compile::IntarsiaImageSlot];
    intarsia.Create(IntarsiaRowsWidth, IntarsiaRowsRows, 0);
    for (std::uint32_t row = 0; row < IntarsiaRowsRows; ++row) {
        for (std::uint32_t needle = 0; needle < IntarsiaRowsWidth; ++needle) {
            const std::uint32_t areaEnd = narrowing ? 6 - row : 6 + row;
            intarsia.SetAt(row, needle, needle < areaEnd ? IntarsiaRowsYarnA : IntarsiaRowsYarnB);
        }
        pattern.Func(row, 14, 1, 81);
        pattern.Func(row, 14, 2, 1);
    }
    pattern.KnitRow(1, BackKnit);
    pattern.Park(IntarsiaRowsYarnA, 1);
    pattern.Park(IntarsiaRowsYarnB, 1);
    return pattern;
}

std::vector<std::string> FirstLines(const DriverPattern& pattern, std::size_t count) {
    const std::vector<std::string> lines = pattern.PatLines();
    return {lines.begin() + 1, lines.begin() + 1 + static_cast<std::ptrdiff_t>(count)};
}

TEST(IntarsiaRows, EachYarnKnitsItsAreaInTheCarriagesOrder) {
    DriverPattern pattern = IntarsiaPattern();
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // Odd pages start on the left and meet the rightmost area first.
    EXPECT_EQ(PassesOfRow(pattern, 0),
              (std::vector<YarnPass>{{IntarsiaRowsYarnB, "......111111"},
                                     {IntarsiaRowsYarnA, "111111......"}}));
    EXPECT_EQ(PassesOfRow(pattern, 1),
              (std::vector<YarnPass>{{IntarsiaRowsYarnA, "2222222....."},
                                     {IntarsiaRowsYarnB, ".......22222"}}));
    EXPECT_EQ(PassesOfRow(pattern, 2),
              (std::vector<YarnPass>{{IntarsiaRowsYarnB, "........1111"},
                                     {IntarsiaRowsYarnA, "11111111...."}}));
    const std::vector<YarnPass> last = PassesOfRow(pattern, 3);
    ASSERT_EQ(last.size(), 2U);
    EXPECT_EQ(last[0].yarn, IntarsiaRowsYarnA);
}

TEST(IntarsiaRows, AFirstYarnOnTheOtherSideTurnsTheOrderOnANewPage) {
    DriverPattern pattern = IntarsiaPattern();
    pattern.Park(IntarsiaRowsYarnA, 2);
    pattern.Park(IntarsiaRowsYarnB, 2);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // Each yarn still knits its own area; needles 6 to 8 of yarn A's line
    // hold code 15, which no select word takes.
    EXPECT_EQ(PassesOfRow(pattern, 0),
              (std::vector<YarnPass>{{IntarsiaRowsYarnA, "111111fff..."},
                                     {IntarsiaRowsYarnB, "......111111"}}));
    const auto& empty = pattern.core->Pages().Emitted().front();
    EXPECT_EQ(empty.GetPatLine(1, true), 0);
    EXPECT_EQ(empty.GetPatLine(2, true), 0);
}

TEST(IntarsiaRows, TheSafeNeedleCountFinishesAnAreaBeforeTheNextYarn) {
    struct Case {
        std::int32_t safeNeedles;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {0, {"......111111", "111111......", "444444444444"}},
        // Row 1 knits every needle on the back: the first area's loops
        // move at once; the last yarn's always wait for the common pass.
        {3, {"......111111", "......444444", "111111......", "444444......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.safeNeedles);
        DriverPattern pattern = IntarsiaPattern();
        pattern.pattern.options[compile::OptionIntarsiaSafeNeedle] = c.safeNeedles;
        ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
        EXPECT_EQ(FirstLines(pattern, c.lines.size()), c.lines);
    }
}

TEST(IntarsiaRows, FloatAndEdgeTucksHoldTheYarns) {
    DriverPattern pattern = IntarsiaPattern();
    pattern.pattern.options[compile::OptionIntarsiaIn] = 3;
    pattern.pattern.options[compile::OptionIntarsiaConnect] = 1;
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // The first row brings each yarn in from the edge, and yarn A on to
    // where its area reaches in the next row.
    EXPECT_EQ(PassesOfRow(pattern, 0),
              (std::vector<YarnPass>{{IntarsiaRowsYarnB, "f.....111111"},
                                     {IntarsiaRowsYarnA, "111111f....."}}));
    // An edge tuck on the neighbour's first needle.
    EXPECT_EQ(PassesOfRow(pattern, 1).at(0), (YarnPass{IntarsiaRowsYarnA, "22222224...."}));
    // The block ends: yarn B floats out to the edge, tucking on every third
    // needle from its second, its place in the list.
    EXPECT_EQ(PassesOfRow(pattern, 3).at(1), (YarnPass{IntarsiaRowsYarnB, "f4..4..4.111"}));

    // Knitting from the right, yarn B reaches where its next row starts.
    DriverPattern narrowing = IntarsiaPattern(true);
    narrowing.pattern.options[compile::OptionIntarsiaIn] = 3;
    ASSERT_TRUE(narrowing.Compile()) << vektest::boxTexts().back().toStdString();
    EXPECT_EQ(PassesOfRow(narrowing, 1).at(1), (YarnPass{IntarsiaRowsYarnB, "....f2222222"}));
}

TEST(IntarsiaRows, YarnsThatCannotKnitStopTheCompile) {
    struct Case {
        const char* what;
        std::function<void(DriverPattern&)> change;
        QString message;
    };
    // Record 1 of the YSY part pairs yarn A with yarn 4.
    const auto pairWithYarn4 = [](DriverPattern& pattern, std::uint8_t side) {
        compile::tagDataBufferInfo& ysy = pattern.pattern.set.parts[compile::YsySlot];
        ysy.Alloc(128 + 1024);
        ysy.SetByte(IntarsiaRowsYarnA - 1, 1);
        ysy.SetByte(IntarsiaRowsYarnB - 1, 1);
        ysy.SetByte(0, 1);
        ysy.SetByte(3, side);
        ysy.SetByte(128, IntarsiaRowsYarnA);
        ysy.SetByte(129, 4);
        pattern.Func(0, 14, 3, 1);
    };
    const std::vector<Case> cases{
        {"out of work", [](DriverPattern& p) { p.Park(IntarsiaRowsYarnB, 0); },
         u"1 row 3 yarn not use."_qs},
        {"no yarn colour",
         [](DriverPattern& p) { p.pattern.set.parts[compile::IntarsiaImageSlot].SetAt(0, 4, 9); },
         u"1 row 9 yarn err."_qs},
        {"partner out of work", [&](DriverPattern& p) { pairWithYarn4(p, 0); },
         u"1 row 4 yarn not use."_qs},
        {"partner on the other side", [&](DriverPattern& p) { pairWithYarn4(p, 2); },
         u"1 row yarn direction not match."_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverPattern pattern = IntarsiaPattern();
        c.change(pattern);
        EXPECT_FALSE(pattern.Compile());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.message});
    }
}

TEST(IntarsiaRows, AnAreaOfTwoRunsIsCheckedFromItsOuterNeedle) {
    // Yarn A knits needles 0 to 1 and 6 to 11, yarn B 2 to 5; the next row
    // knits needles 9 to 11 on the back. From the left the carriage meets
    // yarn A first, whose safe needles run inwards from its last needle, in
    // its run on the right: its loops there move before yarn B knits.
    DriverPattern pattern(IntarsiaRowsWidth, 2);
    compile::tagDataBufferInfo& intarsia = pattern.pattern.set.parts[compile::IntarsiaImageSlot];
    intarsia.Create(IntarsiaRowsWidth, 2, 0);
    for (std::uint32_t row = 0; row < 2; ++row) {
        for (std::uint32_t needle = 0; needle < IntarsiaRowsWidth; ++needle) {
            intarsia.SetAt(row, needle,
                           needle >= 2 && needle < 6 ? IntarsiaRowsYarnB : IntarsiaRowsYarnA);
        }
        pattern.Func(row, 14, 1, 81);
        pattern.Func(row, 14, 2, 1);
    }
    std::vector<std::uint8_t> next(IntarsiaRowsWidth, 1);
    std::fill_n(next.end() - 3, 3, BackKnit);
    pattern.pattern.Knit(1, next);
    pattern.Park(IntarsiaRowsYarnA, 1);
    pattern.Park(IntarsiaRowsYarnB, 1);
    pattern.pattern.options[compile::OptionIntarsiaSafeNeedle] = 3;
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    EXPECT_EQ(FirstLines(pattern, 3),
              (std::vector<std::string>{"11....111111", ".........444", "..1111......"}));
}

}  // namespace
