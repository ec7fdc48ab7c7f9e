#include "compiler/tests/DriverFixture.h"
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using compile::tagIntarsiaTick;
using compiletest::Carriers;
using compiletest::DriverPattern;
using compiletest::PageWork;
using compiletest::WorkOf;

constexpr std::uint32_t IntarsiaAreaRowsWidth = 24;
constexpr std::uint32_t IntarsiaAreaRowsRows = 2;
// Yarns 3, 4 and 5 knit areas A, B and C from the left.
constexpr std::uint8_t IntarsiaAreaRowsYarnA = 3;
constexpr std::uint8_t IntarsiaAreaRowsYarnB = 4;
constexpr std::uint8_t YarnC = 5;

// Two rows of three areas knitted as weave mode 2 says: A on needles 0 to
// 7, B on the `middle` needles after it, C on the rest; every carrier
// starts on the left, and an area needs 2 needles to keep its neighbours'
// carriers apart.
DriverPattern AreaPattern(std::uint32_t middle, std::uint8_t weaveMode2) {
    DriverPattern pattern(IntarsiaAreaRowsWidth, IntarsiaAreaRowsRows);
    compile::tagDataBufferInfo& intarsia = pattern.pattern.set.parts[compile::IntarsiaImageSlot];
    intarsia.Create(IntarsiaAreaRowsWidth, IntarsiaAreaRowsRows, 0);
    for (std::uint32_t row = 0; row < IntarsiaAreaRowsRows; ++row) {
        for (std::uint32_t needle = 0; needle < IntarsiaAreaRowsWidth; ++needle) {
            intarsia.SetAt(row, needle,
                           needle < 8            ? IntarsiaAreaRowsYarnA
                           : needle < 8 + middle ? IntarsiaAreaRowsYarnB
                                                 : YarnC);
        }
        pattern.Func(row, 14, 1, 81);
        pattern.Func(row, 14, 2, weaveMode2);
    }
    for (const std::uint8_t yarn : {IntarsiaAreaRowsYarnA, IntarsiaAreaRowsYarnB, YarnC}) {
        pattern.Park(yarn, 1);
    }
    pattern.pattern.options[compile::OptionIntarsiaSafeNeedle] = 3;
    return pattern;
}

DriverPattern GroupPattern(std::uint32_t middle) {
    return AreaPattern(middle, 2);
}

DriverPattern OnePassPattern() {
    return AreaPattern(8, 3);
}

TEST(IntarsiaGroupRows, NeighbouringAreasKnitInTwoGroupsOnOnePage) {
    DriverPattern pattern = GroupPattern(8);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    const PageWork row0 = WorkOf(pattern, 0);
    // A and C share a group, B has the other; each area's carrier comes in
    // with a link stitch moved one needle out of the area it enters from.
    EXPECT_EQ(row0.systems,
              (std::vector<std::pair<std::uint32_t, std::string>>{
                  {Carriers({IntarsiaAreaRowsYarnB}), "......4f11111111........"},
                  {Carriers({IntarsiaAreaRowsYarnA, YarnC}), "11111111......4f11111111"}}));
    // Entries where the carriage meets each area, exits two needles past
    // its end; the groups' carriers travel with different systems.
    EXPECT_EQ(
        row0.records,
        (std::vector<tagIntarsiaTick>{
            {0xC102, 0}, {0x8102, 9}, {0xC104, 14}, {0x8104, 23}, {0xC003, 6}, {0x8003, 17}}));
    // The next row comes back on the next page.
    EXPECT_EQ(WorkOf(pattern, 1).systems.size(), 2U);
}

TEST(IntarsiaGroupRows, AnAreaTooNarrowForItsCarriersWaitsTwoPages) {
    DriverPattern pattern = GroupPattern(2);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // C alone first; the carriage comes back empty; then A and B, which
    // meet C's carrier no more.
    const std::vector<std::uint32_t> row0{Carriers({YarnC}), 0, Carriers({IntarsiaAreaRowsYarnB}),
                                          Carriers({IntarsiaAreaRowsYarnA})};
    std::vector<std::uint32_t> masks;
    for (std::size_t page = 0; page < 3; ++page) {
        const PageWork work = WorkOf(pattern, page);
        if (work.systems.empty()) {
            masks.push_back(0);
        }
        for (const auto& [mask, line] : work.systems) {
            masks.push_back(mask);
        }
    }
    EXPECT_EQ(masks, row0);
}

TEST(IntarsiaGroupRows, RowsThatCannotKnitTheirAreasStopTheCompile) {
    struct Case {
        const char* what;
        std::function<void(DriverPattern&)> change;
        QString message;
    };
    const std::vector<Case> cases{
        {"a carrier out of work", [](DriverPattern& p) { p.Park(IntarsiaAreaRowsYarnB, 0); },
         u"1 row yarn err."_qs},
        {"carriers on two sides", [](DriverPattern& p) { p.Park(YarnC, 2); },
         u"1 row yarn err."_qs},
        {"a stitch without a yarn",
         [](DriverPattern& p) { p.pattern.set.parts[compile::IntarsiaImageSlot].SetAt(0, 23, 0); },
         u"1 row yarn err."_qs},
        {"more areas than the run table holds",
         [](DriverPattern& p) {
             for (std::uint32_t needle = 0; needle < IntarsiaAreaRowsWidth; ++needle) {
                 p.pattern.set.parts[compile::IntarsiaImageSlot].SetAt(
                     0, needle, needle % 2 == 0 ? IntarsiaAreaRowsYarnA : IntarsiaAreaRowsYarnB);
             }
         },
         u"1 row intarsia tick err."_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverPattern pattern = GroupPattern(8);
        c.change(pattern);
        EXPECT_FALSE(pattern.Compile());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.message});
    }
}

TEST(IntarsiaPairRows, EveryAreaKnitsInOnePassFromWhereItsYarnsStand) {
    struct Case {
        std::uint8_t side;
        std::size_t page;
        std::vector<tagIntarsiaTick> records;
    };
    const std::vector<Case> cases{
        // The first page names its systems from the other end.
        {1, 0, {{0xC102, 0}, {0x8102, 7}, {0xC103, 8}, {0x8103, 15}, {0xC104, 16}, {0x8104, 23}}},
        // From the right, on the page after: the last area first, each
        // entered at its upper end.
        {2, 1, {{0xC004, 23}, {0x8004, 16}, {0xC003, 15}, {0x8003, 8}, {0xC002, 7}, {0x8002, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.side});
        DriverPattern pattern = OnePassPattern();
        for (const std::uint8_t yarn : {IntarsiaAreaRowsYarnA, IntarsiaAreaRowsYarnB, YarnC}) {
            pattern.Park(yarn, c.side);
        }
        ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
        const PageWork work = WorkOf(pattern, c.page);
        ASSERT_EQ(work.systems.size(), 1U);
        EXPECT_EQ(work.systems[0].first,
                  Carriers({IntarsiaAreaRowsYarnA, IntarsiaAreaRowsYarnB, YarnC}));
        EXPECT_EQ(work.systems[0].second, "111111111111111111111111");
        EXPECT_EQ(work.records, c.records);
    }
}

TEST(IntarsiaPairRows, AnAreaEndsAtAnotherYarnNotAtAGap) {
    DriverPattern pattern = OnePassPattern();
    // Yarn A over needles 0 to 5 with a gap at 2 and 3, B on 6 and 7, A
    // again on 8 and 9, C from 10 on.
    const std::vector<std::uint8_t> row{IntarsiaAreaRowsYarnA,
                                        IntarsiaAreaRowsYarnA,
                                        0,
                                        0,
                                        IntarsiaAreaRowsYarnA,
                                        IntarsiaAreaRowsYarnA,
                                        IntarsiaAreaRowsYarnB,
                                        IntarsiaAreaRowsYarnB,
                                        IntarsiaAreaRowsYarnA,
                                        IntarsiaAreaRowsYarnA};
    compile::tagDataBufferInfo& intarsia = pattern.pattern.set.parts[compile::IntarsiaImageSlot];
    for (std::uint32_t needle = 0; needle < IntarsiaAreaRowsWidth; ++needle) {
        intarsia.SetAt(0, needle, needle < row.size() ? row[needle] : YarnC);
    }
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    EXPECT_EQ(WorkOf(pattern, 0).records, (std::vector<tagIntarsiaTick>{{0xC102, 0},
                                                                        {0x8102, 5},
                                                                        {0xC102, 8},
                                                                        {0x8102, 9},
                                                                        {0xC103, 6},
                                                                        {0x8103, 7},
                                                                        {0xC104, 10},
                                                                        {0x8104, 23}}));
}

TEST(IntarsiaPairRows, AYarnAndItsPartnerMustStandTogether) {
    struct Case {
        const char* what;
        std::uint8_t partnerSide;
        QString message;
    };
    for (const Case& c :
         {Case{"partner out of work", 0, u"1 row 6 yarn not use."_qs},
          Case{"partner on the other side", 2, u"1 row yarn direction not match."_qs}}) {
        SCOPED_TRACE(c.what);
        DriverPattern pattern = OnePassPattern();
        // Record 1 of the YSY part pairs yarn A with yarn 6.
        compile::tagDataBufferInfo& ysy = pattern.pattern.set.parts[compile::YsySlot];
        ysy.Alloc(128 + 1024);
        for (const std::uint8_t yarn :
             {std::uint8_t{1}, IntarsiaAreaRowsYarnA, IntarsiaAreaRowsYarnB, YarnC}) {
            ysy.SetByte(yarn - 1U, 1);
        }
        ysy.SetByte(5, c.partnerSide);
        ysy.SetByte(128, IntarsiaAreaRowsYarnA);
        ysy.SetByte(129, 6);
        pattern.Func(0, 14, 3, 1);
        EXPECT_FALSE(pattern.Compile());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.message});
    }
}

TEST(IntarsiaPairRows, TheAreasTakeThePagesFirstSystemWithoutAFrontLine) {
    for (const int taken : {0, 1, 2, 3}) {
        SCOPED_TRACE(taken);
        compiletest::KnitRowCore engine(IntarsiaAreaRowsWidth, 3);
        auto& intarsia = engine.pattern.set.parts[compile::IntarsiaImageSlot];
        for (std::uint32_t needle = 0; needle < IntarsiaAreaRowsWidth; ++needle) {
            intarsia.SetAt(0, needle, needle < 12 ? IntarsiaAreaRowsYarnA : IntarsiaAreaRowsYarnB);
        }
        engine.Func(0, 14, 1, 81);
        engine.Func(0, 14, 2, 3);
        engine.Park(IntarsiaAreaRowsYarnA, 1);
        engine.Park(IntarsiaAreaRowsYarnB, 1);
        for (std::vector<std::uint8_t>* needles :
             {&engine.core->Stitching().PassColorsCopy(), &engine.core->Stitching().NextRowColors(),
              &engine.core->Stitching().BedPlan(), &engine.core->Stitching().NeedleFlags(),
              &engine.core->Intarsia().WorkColors()}) {
            needles->assign(IntarsiaAreaRowsWidth, 0);
        }
        engine.core->Pages().FrontNeedleTable().Alloc(IntarsiaAreaRowsWidth);
        engine.core->Pages().BackNeedleTable().Alloc(IntarsiaAreaRowsWidth);
        engine.core->Planner().PassColors() = engine.Colours(1);
        engine.core->Planner().SetRowWeaveMode();
        for (int system = 1; system <= taken; ++system) {
            engine.core->Pages().CurPage().SetPatLine(system, true, 99);
            engine.core->Pages().CurPage().SetPatLine(system, false, 99);
        }
        const std::size_t pages = engine.core->Pages().Emitted().size();
        engine.core->CompileRow182();
        // Every system taken: a new page, and one more so that the yarns
        // leave from the side they stand on.
        const int system = taken == 3 ? 1 : taken + 1;
        EXPECT_EQ(engine.core->Pages().Emitted().size(), pages + (taken == 3 ? 2 : 0));
        EXPECT_EQ(engine.core->Pages().CurPage().GetYarnMask(system),
                  Carriers({IntarsiaAreaRowsYarnA, IntarsiaAreaRowsYarnB}));
        EXPECT_NE(engine.core->Pages().CurPage().GetPatLine(system, true), 99);
    }
}

}  // namespace
