#include "compiler/tests/DriverFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using compile::tagIntarsiaTick;
using compiletest::Carriers;
using compiletest::DriverPattern;
using compiletest::PassesOfRow;
using compiletest::WorkOf;
using compiletest::YarnPass;

constexpr std::uint32_t VNeckRowsWidth = 24;
// Yarns 3 and 4 knit the left and the right half.
constexpr std::uint8_t Left = 3;
constexpr std::uint8_t Right = 4;
using compiletest::BackKnit;

// The left half of `row` ends at needle `firstEnd`, the right half starts
// at `secondStart`; both knit `colour`, the neck between them nothing.
void SetHalves(DriverPattern& pattern, std::uint32_t row, std::uint32_t firstEnd,
               std::uint32_t secondStart, std::uint8_t colour = 1) {
    compile::tagDataBufferInfo& intarsia = pattern.pattern.set.parts[compile::IntarsiaImageSlot];
    for (std::uint32_t needle = 0; needle < VNeckRowsWidth; ++needle) {
        const std::uint8_t yarn = needle <= firstEnd ? Left : needle >= secondStart ? Right : 0;
        intarsia.SetAt(row, needle, yarn);
        pattern.pattern.set.parts[compile::KnitImageSlot].SetAt(row, needle,
                                                                yarn == 0 ? 0 : colour);
    }
}

// V-neck rows of weave mode 2 `weaveMode2`: the halves end at needle 9
// and start at 13, four needles apart; every carrier starts on the left.
DriverPattern NeckPattern(std::uint32_t rows, std::uint8_t weaveMode2 = 1) {
    DriverPattern pattern(VNeckRowsWidth, rows);
    for (std::uint32_t row = 0; row < rows; ++row) {
        SetHalves(pattern, row, 9, 13);
        pattern.Func(row, 14, 1, 91);
        pattern.Func(row, 14, 2, weaveMode2);
    }
    for (std::uint8_t yarn = 2; yarn <= 8; ++yarn) {
        pattern.Park(yarn, 1);
    }
    return pattern;
}

// Record 1 of the YSY part pairs each yarn with its partner; every row
// names it.
void PairYarns(DriverPattern& pattern, std::uint32_t rows,
               const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs) {
    compile::tagDataBufferInfo& ysy = pattern.pattern.set.parts[compile::YsySlot];
    ysy.Alloc(128 + 1024);
    for (std::uint8_t yarn = 1; yarn <= 8; ++yarn) {
        ysy.SetByte(yarn - 1U, 1);
    }
    std::uint32_t entry = 128;
    for (const auto& [yarn, partner] : pairs) {
        ysy.SetByte(entry, yarn);
        ysy.SetByte(entry + 1, partner);
        entry += 4;
    }
    for (std::uint32_t row = 0; row < rows; ++row) {
        pattern.Func(row, 14, 3, 1);
    }
}

void KnitNeckNeedle(DriverPattern& pattern, std::uint32_t row, std::uint32_t needle) {
    pattern.pattern.set.parts[compile::KnitImageSlot].SetAt(row, needle, 1);
}

void SetSafeNeedles(DriverPattern& pattern, std::int32_t needles) {
    pattern.pattern.options[compile::OptionVNeckSafeNeedle] = needles;
}

struct FailureCase {
    const char* what;
    std::function<void(DriverPattern&)> change;
    QString message;
};

void ExpectFailures(const std::function<DriverPattern()>& make,
                    const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        DriverPattern pattern = make();
        c.change(pattern);
        EXPECT_FALSE(pattern.Compile());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.message});
        vektest::presenter().clear();
    }
}

// Row 0's intarsia colour of needles `first` to `last`.
void SetIntarsia(DriverPattern& pattern, std::uint32_t first, std::uint32_t last,
                 std::uint8_t colour) {
    for (std::uint32_t needle = first; needle <= last; ++needle) {
        pattern.pattern.set.parts[compile::IntarsiaImageSlot].SetAt(0, needle, colour);
    }
}

TEST(VNeckRows, RowsThatAreNoStandardVNeckStopTheCompile) {
    ExpectFailures(
        [] { return NeckPattern(2); },
        {
            {"one yarn", [](DriverPattern& p) { SetIntarsia(p, 13, VNeckRowsWidth - 1, Left); },
             u"1 row v neck is not standard."_qs},
            {"a yarn past the first eight",
             [](DriverPattern& p) { SetIntarsia(p, 13, VNeckRowsWidth - 1, 11); },
             u"1 row v neck is not standard."_qs},
            {"a third yarn", [](DriverPattern& p) { SetIntarsia(p, 23, 23, 5); },
             u"1 row v neck err."_qs},
            {"a yarn out of work", [](DriverPattern& p) { p.Park(Right, 0); },
             u"1 row 4 yarn err."_qs},
            {"a partner out of work",
             [](DriverPattern& p) {
                 PairYarns(p, 2, {{Right, 6}});
                 p.Park(6, 0);
             },
             u"1 row 6 yarn err."_qs},
            {"a partner on the other side",
             [](DriverPattern& p) {
                 PairYarns(p, 2, {{Left, 6}});
                 p.Park(6, 2);
             },
             u"1 row wide yarn err."_qs},
        });
}

// Halves as far apart as the safe-needle count knit as two needle ranges,
// the first of which takes the neck's stitch; one needle further apart
// they knit in one pass that knits only the yarns' areas, so that the
// neck's stitch has no yarn.
TEST(VNeckRows, HalvesNoFurtherApartThanTheSafeNeedlesKnitAsTwoRanges) {
    DriverPattern ranges = NeckPattern(2);
    KnitNeckNeedle(ranges, 0, 11);
    SetSafeNeedles(ranges, 4);
    ASSERT_TRUE(ranges.Compile()) << vektest::boxTexts().back().toStdString();
    EXPECT_EQ(PassesOfRow(ranges, 0), (std::vector<YarnPass>{{Right, ".............11111111111"},
                                                             {Left, "1111111111.1............"}}));

    DriverPattern onePass = NeckPattern(2);
    KnitNeckNeedle(onePass, 0, 11);
    SetSafeNeedles(onePass, 3);
    EXPECT_FALSE(onePass.Compile());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"1 row yarn err."_qs});
}

TEST(VNeckRows, ARangeUnderFunctionLine3LeavesTheColoursThatMove) {
    DriverPattern pattern = NeckPattern(2);
    // A colour that moves its loop a needle to the right.
    pattern.pattern.set.parts[compile::KnitImageSlot].SetAt(0, 3, 27);
    pattern.Func(0, 3, 1, 1);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // Needle 3 knits nothing, and no line moves or transfers it back: the
    // row lines are the four ranges of the two rows, between the PAT
    // header and the two sequence lines.
    const std::vector<std::string> lines = pattern.PatLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 2),
              (std::vector<std::string>{".............11111111111", "111.111111..............",
                                        "1111111111..............", ".............11111111111"}));
}

// The right carrier starts on the right: the left half knits alone, and
// the right half follows a row behind, knitting the row before within that
// row's area, until it catches up with the last V-neck row on a page of its
// own. The neck widens by a needle a row on the right; the rows knit on the
// front and on the back bed in turn.
TEST(VNeckRows, YarnsOnTwoSidesHoldOneHalfBackARow) {
    struct Case {
        const char* what;
        std::uint32_t firstNeckRow;
        std::vector<std::vector<YarnPass>> passes;
    };
    const std::string left1 = "1111111111..............";
    const std::string left2 = "2222222222..............";
    const std::vector<Case> cases{
        // Row 0 has no row before: the held half knits nothing.
        {"from row 0",
         0,
         {{{Left, left1}},
          {{Left, left2}, {Right, ".............11111111111"}},
          {{Right, "..............2222222222"}, {Left, left1}},
          {{Left, left2},
           {Right, "...............111111111"},
           {Right, "................22222222"}}}},
        // After a jersey row a split pass knits the start-side half only,
        // and the next V-neck pass starts on a page of its own.
        {"after a jersey row",
         1,
         {{{1, "111111111111111111111111"}},
          {{Right, "..............2222222222"}},
          {{Right, "...............111111111"}, {Left, left2}},
          {{Left, left1}, {Right, "................22222222"}, {Left, left2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverPattern pattern = NeckPattern(4);
        pattern.Park(Right, 2);
        SetSafeNeedles(pattern, 3);
        for (std::uint32_t row = 0; row < 4; ++row) {
            SetHalves(pattern, row, 9, 13 + row, row % 2 == 0 ? 1 : BackKnit);
        }
        if (c.firstNeckRow == 1) {
            pattern.Func(0, 14, 1, 0);
            pattern.KnitRow(0, 1);
        }
        ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
        for (std::uint32_t row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(PassesOfRow(pattern, row), c.passes[row]);
        }
    }
}

TEST(VNeckPairRows, TwoPassesOfAPageKnitWithTheMainAndTheAlternateYarns) {
    struct Case {
        const char* what;
        std::function<void(DriverPattern&)> alternates;
        std::uint8_t leftAlternate;
        std::uint8_t rightAlternate;
    };
    const std::vector<Case> cases{
        {"function line 14 items 3 and 4",
         [](DriverPattern& p) {
             p.Func(0, 14, 3, 5);
             p.Func(0, 14, 4, 6);
         },
         5, 6},
        {"the partners of the main yarns",
         [](DriverPattern& p) {
             PairYarns(p, 1, {{Left, 7}, {Right, 8}});
         },
         7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One row of two passes, the UWD colour knitting plain in both.
        DriverPattern pattern = NeckPattern(1, 2);
        constexpr std::uint8_t Micro = 125;
        for (std::uint32_t needle = 0; needle < VNeckRowsWidth; ++needle) {
            if (needle <= 9 || needle >= 13) {
                pattern.pattern.set.parts[compile::KnitImageSlot].SetAt(0, needle, Micro);
            }
        }
        pattern.Func(0, 2, 1, 1);
        pattern.pattern.UwdFlag(1, 0, Micro, 1);
        pattern.pattern.UwdFlag(1, 1, Micro, 1);
        c.alternates(pattern);
        ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
        // From the left, the main yarns on system 1, then the alternate
        // ones, which still stand on the left, on system 2.
        const auto code = [](std::uint16_t kind, std::uint8_t yarn) {
            return static_cast<std::uint16_t>(kind | (yarn - 1U));
        };
        const std::vector<tagIntarsiaTick> list{
            {code(0xC000, Left), 0},
            {code(0x8000, Left), 10},
            {code(0xC000, Right), 13},
            {code(0x8000, Right), 23},
            {code(0xC100, c.leftAlternate), 0},
            {code(0x8100, c.leftAlternate), 10},
            {code(0xC100, c.rightAlternate), 13},
            {code(0x8100, c.rightAlternate), 23},
        };
        const auto& ticks = pattern.core->Planner().RowTicks;
        EXPECT_EQ(std::vector<tagIntarsiaTick>(ticks.begin(), ticks.begin() + 8), list);
        const compiletest::PageWork page = WorkOf(pattern, 0);
        EXPECT_EQ(page.records.size(), 8U);
        std::vector<std::uint32_t> masks;
        for (const auto& [mask, line] : page.systems) {
            masks.push_back(mask);
            EXPECT_EQ(line, "1111111111...11111111111");
        }
        EXPECT_EQ(masks, (std::vector<std::uint32_t>{Carriers({c.leftAlternate, c.rightAlternate}),
                                                     Carriers({Left, Right})}));
    }
}

// All four carriers on the right: the row starts on the next page, from
// the right, where the right half is met first.
TEST(VNeckPairRows, YarnsOnTheFarSideStartOnTheNextPage) {
    DriverPattern pattern = NeckPattern(2, 2);
    for (std::uint32_t row = 0; row < 2; ++row) {
        pattern.Func(row, 14, 3, 5);
        pattern.Func(row, 14, 4, 6);
    }
    for (const std::uint8_t yarn : {Left, Right, std::uint8_t{5}, std::uint8_t{6}}) {
        pattern.Park(yarn, 2);
    }
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    EXPECT_TRUE(WorkOf(pattern, 0).systems.empty());
    const auto& ticks = pattern.core->Planner().RowTicks;
    EXPECT_EQ(std::vector<tagIntarsiaTick>(ticks.begin(), ticks.begin() + 4),
              (std::vector<tagIntarsiaTick>{{0xC003, 23}, {0x8003, 12}, {0xC002, 9}, {0x8002, 0}}));
}

TEST(VNeckPairRows, RowsWithoutTwoPairsOfTwoStretchesStopTheCompile) {
    const auto make = [] {
        DriverPattern pattern = NeckPattern(2, 2);
        pattern.Func(0, 14, 3, 5);
        pattern.Func(0, 14, 4, 6);
        return pattern;
    };
    const auto touching = [](DriverPattern& p) { SetIntarsia(p, 10, 12, Right); };
    ExpectFailures(
        make,
        {
            {"no alternate yarn", [](DriverPattern& p) { p.Func(0, 14, 4, 0); },
             u"1 row yarn err."_qs},
            {"an alternate yarn out of work", [](DriverPattern& p) { p.Park(6, 0); },
             u"1 row yarn err."_qs},
            {"main yarns on two sides", [](DriverPattern& p) { p.Park(Right, 2); },
             u"1 row yarn direction not match."_qs},
            {"alternate yarns on two sides", [](DriverPattern& p) { p.Park(6, 2); },
             u"1 row yarn direction not match."_qs},
            {"a third yarn", [](DriverPattern& p) { SetIntarsia(p, 23, 23, 7); },
             u"1 row v neck err."_qs},
            {"a stitch in the neck", [](DriverPattern& p) { KnitNeckNeedle(p, 0, 11); },
             u"1 row yarn err."_qs},
            // The areas touch: one stretch, walked from either side.
            {"touching areas from the left", touching, u"1 row yarn err."_qs},
            {"touching areas from the right",
             [&](DriverPattern& p) {
                 touching(p);
                 for (const std::uint8_t yarn : {Left, Right, std::uint8_t{5}, std::uint8_t{6}}) {
                     p.Park(yarn, 2);
                 }
             },
             u"1 row yarn err."_qs},
        });
}

// On a fixed system the run at each end of the row knits with its yarn
// and partner on system 1, both entered where the carriage meets them.
TEST(VNeckSystemRows, EachEndRunKnitsWithItsYarnAndPartnerOnSystem1) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
        std::uint32_t carriers;
        std::vector<tagIntarsiaTick> records;
    };
    const std::vector<Case> cases{
        {"a partner for each yarn",
         {{Left, 7}, {Right, 8}},
         Carriers({Left, Right, 7, 8}),
         {{0xC002, 0},
          {0x8002, 9},
          {0xC006, 0},
          {0x8006, 9},
          {0xC003, 13},
          {0x8003, 23},
          {0xC007, 13},
          {0x8007, 23}}},
        {"a yarn paired with itself",
         {{Left, Left}},
         Carriers({Left, Right}),
         {{0xC002, 0}, {0x8002, 9}, {0xC003, 13}, {0x8003, 23}}},
        // A yarn without a partner leaves the partners' side check alone.
        {"one yarn without a partner",
         {{Left, 7}},
         Carriers({Left, Right, 7}),
         {{0xC002, 0}, {0x8002, 9}, {0xC006, 0}, {0x8006, 9}, {0xC003, 13}, {0x8003, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverPattern pattern = NeckPattern(2);
        SetSafeNeedles(pattern, 3);
        PairYarns(pattern, 2, c.pairs);
        pattern.Func(0, 15, 7, 1);
        pattern.Func(1, 15, 7, 1);
        ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
        const compiletest::PageWork page = WorkOf(pattern, 0);
        EXPECT_EQ(page.systems, (std::vector<std::pair<std::uint32_t, std::string>>{
                                    {c.carriers, "1111111111...11111111111"}}));
        EXPECT_EQ(page.records, c.records);
    }
}

TEST(VNeckSystemRows, TheRowWaitsForAPageWhoseSystem1IsFree) {
    DriverPattern pattern = NeckPattern(3);
    SetSafeNeedles(pattern, 3);
    pattern.Func(0, 14, 1, 0);
    pattern.KnitRow(0, 1);
    pattern.Func(1, 15, 7, 1);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // Row 0 has page 0 to itself; the V-neck row starts from the left
    // again, two pages on.
    EXPECT_EQ(WorkOf(pattern, 0).systems, (std::vector<std::pair<std::uint32_t, std::string>>{
                                              {Carriers({1}), "111111111111111111111111"}}));
    EXPECT_TRUE(WorkOf(pattern, 1).systems.empty());
    EXPECT_EQ(WorkOf(pattern, 2).systems,
              (std::vector<std::pair<std::uint32_t, std::string>>{
                  {Carriers({Left, Right}), "1111111111...11111111111"}}));
}

TEST(VNeckSystemRows, RowsWhoseYarnsCannotKnitStopTheCompile) {
    const auto make = [] {
        DriverPattern pattern = NeckPattern(2);
        SetSafeNeedles(pattern, 3);
        pattern.Func(0, 15, 7, 1);
        return pattern;
    };
    ExpectFailures(make,
                   {
                       {"a yarn out of work", [](DriverPattern& p) { p.Park(Right, 0); },
                        u"1 row yarn err."_qs},
                       {"yarns on two sides", [](DriverPattern& p) { p.Park(Right, 2); },
                        u"1 row yarn err."_qs},
                       {"a partner out of work",
                        [](DriverPattern& p) {
                            PairYarns(p, 2, {{Right, 8}});
                            p.Park(8, 0);
                        },
                        u"1 row yarn direction not match."_qs},
                       {"partners on two sides",
                        [](DriverPattern& p) {
                            PairYarns(p, 2, {{Left, 7}, {Right, 8}});
                            p.Park(8, 2);
                        },
                        u"1 row yarn direction not match."_qs},
                       {"one yarn up to the last needle",
                        [](DriverPattern& p) { SetIntarsia(p, 10, VNeckRowsWidth - 1, Left); },
                        u"1 row yarn array err3..."_qs},
                       {"a stitch in the neck", [](DriverPattern& p) { KnitNeckNeedle(p, 0, 11); },
                        u"1 row yarn err."_qs},
                   });
}

}  // namespace
