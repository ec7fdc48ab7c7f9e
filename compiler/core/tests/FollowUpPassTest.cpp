#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::Front;

using compile::tagCntDataPage;
using compiletest::CompileFailure;
using compiletest::DumpPage;
using compiletest::Failed;

using compiletest::KnitRow;
using compiletest::KnitUserRow;
using compiletest::KnitWidth;

// Racked transfers of the real colour-action table: the source bed, the
// amount and the direction of the racking.
constexpr std::uint8_t FrontBy13ToLower = 21;
constexpr std::uint8_t FrontBy11ToLower = 22;
constexpr std::uint8_t FrontBy14ToHigher = 31;
constexpr std::uint8_t BackBy14ToLower = 41;
constexpr std::uint8_t UnrackedMove = 20;  // amount 15
constexpr std::uint8_t Knit = 1;           // amount 0

// A core of `systems` knitting systems compiling row 3 on a fresh page.
class FollowUpEngine : public compiletest::KnitRowCore {
public:
    explicit FollowUpEngine(int systems) : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        StartAt(KnitRow);
    }

    // Appends `codes` as a PAT line and runs the follow-up pass over it.
    std::uint16_t Generate(std::string_view codes, const std::vector<std::uint8_t>& colours,
                           bool split = false) {
        const std::vector<std::uint8_t> plan = Plan(codes);
        const std::uint16_t line = Emit(plan);
        core->Stitching().GenerateFollowUpPass(colours, colours, plan, line, split);
        return line;
    }

    // System `system` holds an earlier PAT line and knits it on the front
    // bed, and on the back bed too with `bothBeds`, with code 1.
    void Knits(int system, bool bothBeds) {
        const std::uint16_t line = Emit(Plan("1111"));
        Page().SetPatLine(system, Front, line);
        Page().SetPatLine(system, Back, line);
        for (const bool front : {Front, Back}) {
            if (front || bothBeds) {
                Page().SetSelectWord(system, front, 1, Bit(1));
                Page().SetActionKind(system, front, 1);
            }
        }
    }

    const tagCntDataPage& Emitted(std::size_t index) const {
        return core->Pages().Emitted().at(index);
    }
    std::size_t Pages() const { return core->Pages().Emitted().size(); }
    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

private:
    int m_systems;
};

TEST(FollowUpPass, CodesWithoutARackingMakeNoSubPlan) {
    FollowUpEngine engine(2);
    const tagCntDataPage before = engine.Page();
    engine.Generate("1122", engine.Pass({UnrackedMove, UnrackedMove, Knit, Knit}));
    EXPECT_EQ(engine.Page(), before) << engine.Dump();
    EXPECT_EQ(engine.Pages(), 0u);
}

TEST(FollowUpPass, ACodeIsATransferOnItsSourceBedRackedByItsAmount) {
    FollowUpEngine engine(2);
    // Needle 4 carries code 1 without an amount of its own: it moves with
    // the code.
    const std::uint16_t line =
        engine.Generate("..1.1", engine.Pass({0, 0, FrontBy14ToHigher, 0, Knit}));
    const tagCntDataPage& page = engine.Page();
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(page.GetWord(compile::CntWord::FollowUpCode), 14);
    EXPECT_EQ(page.GetSystemAuxA(1), 14);
    EXPECT_EQ(page.GetActionKind(1, Front), 2);
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(1));
    EXPECT_EQ(page.GetActionKind(1, Back), 0);
    EXPECT_EQ(page.GetPatLine(1, Front), line);
    EXPECT_EQ(page.GetPatLine(1, Back), line);
    EXPECT_EQ(page.GetRowNo(1, true), KnitRow);
    EXPECT_EQ(page.GetSourceRow(1, true), KnitRow);
    EXPECT_EQ(page.GetSystemAuxG(1), 3) << "assembled over needles 2 to 4";
    EXPECT_EQ(page.GetSystemAuxH(1), 5);
    EXPECT_EQ(page.GetPatLine(2, Back), 0);
}

// The higher amount goes first; a page racked for it takes no other.
TEST(FollowUpPass, TwoAmountsNeverShareAPage) {
    for (const int systems : {1, 3, 4}) {
        FollowUpEngine engine(systems);
        engine.Generate("12", engine.Pass({FrontBy13ToLower, FrontBy14ToHigher}));
        SCOPED_TRACE(engine.Dump());
        ASSERT_EQ(engine.Pages(), 1u) << systems;
        EXPECT_EQ(engine.Emitted(0).GetWord(compile::CntWord::FollowUpCode), 14) << systems;
        EXPECT_EQ(engine.Page().GetWord(compile::CntWord::FollowUpCode), 13) << systems;
        EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(1)) << systems;
    }
}

TEST(FollowUpPass, CodesOfOneAmountShareTheSystem) {
    for (const int systems : {1, 2, 3, 4}) {
        FollowUpEngine engine(systems);
        engine.Generate("12", engine.Pass({BackBy14ToLower, FrontBy14ToHigher}));
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), 0u) << systems;
        EXPECT_EQ(engine.Page().GetSelectWord(1, Back, 1), Bit(1)) << systems;
        EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(2)) << systems;
    }
}

TEST(FollowUpPass, WithOption18FrontTransfersGoBeforeBackOnes) {
    for (const bool bySourceBed : {false, true}) {
        FollowUpEngine engine(1);
        engine.Option(compile::OptionFBTransfer, bySourceBed ? 1 : 0);
        engine.Generate("12", engine.Pass({BackBy14ToLower, FrontBy14ToHigher}));
        SCOPED_TRACE(engine.Dump());
        if (!bySourceBed) {
            EXPECT_EQ(engine.Pages(), 0u);
            continue;
        }
        // A transfer bars the other bed of its system under option 18.
        ASSERT_EQ(engine.Pages(), 1u);
        EXPECT_EQ(engine.Emitted(0).GetSelectWord(1, Front, 1), Bit(2));
        EXPECT_EQ(engine.Emitted(0).GetSelectWord(1, Back, 1), 0);
        EXPECT_EQ(engine.Page().GetSelectWord(1, Back, 1), Bit(1));
    }
}

TEST(FollowUpPass, SystemsAreRefusedByWhatThePageHolds) {
    const struct {
        const char* name;
        int systems;
        void (*prepare)(FollowUpEngine&);
        int system;  // 0: the page is emitted and the code goes to system 1 of the next
    } cases[] = {
        {"one system holding another line", 1, [](FollowUpEngine& e) { e.Knits(1, false); }, 0},
        {"system 1 knitting the front of another line", 2,
         [](FollowUpEngine& e) { e.Knits(1, false); }, 2},
        {"system 1 knitting both beds on one code", 2, [](FollowUpEngine& e) { e.Knits(1, true); },
         0},
        {"a row with a fixed system", 2,
         [](FollowUpEngine& e) {
             e.Func(KnitRow, 15, 7, 2);
             e.Knits(1, false);
         },
         0},
    };
    for (const auto& c : cases) {
        FollowUpEngine engine(c.systems);
        c.prepare(engine);
        const std::uint16_t line = engine.Generate("1", engine.Pass({FrontBy14ToHigher}));
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), c.system == 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(engine.Page().GetPatLine(c.system == 0 ? 1 : c.system, Back), line) << c.name;
    }
}

// One system: the first half fills a page of its own.
TEST(FollowUpPass, ASplitPlacesTheCodeAtTheRunsStartFirst) {
    const struct {
        const char* name;
        std::uint8_t colour;
        std::uint8_t splitMode;
        bool split;
        std::uint16_t first;   // on the emitted page; 0: nothing emitted
        std::uint16_t second;  // on the current page
    } cases[] = {
        {"toward lower needles: the highest needle's code", FrontBy13ToLower, 1, true, Bit(2),
         Bit(1)},
        {"toward higher needles: the lowest needle's code", FrontBy14ToHigher, 1, true, Bit(1),
         Bit(2)},
        {"split mode 2 repeats the whole plan", FrontBy13ToLower, 2, true, Bit(2), Bit(1) | Bit(2)},
        {"a caller that does not split", FrontBy13ToLower, 1, false, 0, Bit(1) | Bit(2)},
        {"a row without a split mode", FrontBy13ToLower, 0, true, 0, Bit(1) | Bit(2)},
    };
    for (const auto& c : cases) {
        FollowUpEngine engine(1);
        engine.Func(KnitRow, 22, 1, c.splitMode);
        engine.core->Planner().SetRowWeaveMode();
        engine.Generate("1212", engine.Pass({c.colour, c.colour, c.colour, c.colour}), c.split);
        SCOPED_TRACE(engine.Dump());
        ASSERT_EQ(engine.Pages(), c.first == 0 ? 0u : 1u) << c.name;
        if (c.first != 0) {
            EXPECT_EQ(engine.Emitted(0).GetSelectWord(1, Front, 1), c.first) << c.name;
        }
        EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), c.second) << c.name;
    }
}

// A colour that racks in no direction of its own starts where the carriage
// meets the run first on the page the plan is foreseen on.
TEST(FollowUpPass, ASplitWithoutADirectionFollowsTheForeseenPage) {
    constexpr std::uint8_t Undirected = 18;  // a front transfer of direction 3
    for (const bool evenPage : {false, true}) {
        FollowUpEngine engine(1);
        engine.Func(KnitRow, 22, 1, 1);
        engine.core->Planner().SetRowWeaveMode();
        if (evenPage) {
            engine.core->EmitPage(false);
        }
        const std::vector<std::uint8_t> plan = engine.Plan("1212");
        const std::uint16_t line = engine.Emit(plan);
        // The amounts come from the colours before the pass; the bone colour
        // itself would be resolved there.
        engine.core->Stitching().GenerateFollowUpPass(
            engine.Pass({FrontBy13ToLower, FrontBy13ToLower, FrontBy13ToLower, FrontBy13ToLower}),
            engine.Pass({Undirected, Undirected, Undirected, Undirected}), plan, line, true);
        SCOPED_TRACE(engine.Dump());
        const std::size_t first = evenPage ? 1 : 0;
        ASSERT_EQ(engine.Pages(), first + 1) << evenPage;
        EXPECT_EQ(engine.Emitted(first).GetSelectWord(1, Front, 1), evenPage ? Bit(2) : Bit(1))
            << evenPage;
        EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), evenPage ? Bit(1) : Bit(2)) << evenPage;
    }
}

TEST(FollowUpPass, ABoneRunTooLongStopsThePass) {
    FollowUpEngine engine(1);
    EXPECT_EQ(CompileFailure([&] {
                  engine.Generate("1", engine.Pass({0, 18, 18, 18, 18, 18, 18, 18, 18, 29}));
              }),
              (Failed{30, {KnitUserRow, 2}}));
}

TEST(BoneSlots, AmountsAndGroupsFollowTheCrossingRuns) {
    const struct {
        const char* name;
        std::array<std::uint8_t, 5> colours;
        std::array<std::uint8_t, 5> amounts;
        std::array<std::uint8_t, 5> groups;
    } cases[] = {
        {"plain colours",
         {FrontBy14ToHigher, FrontBy11ToLower, Knit, 0, 0},
         {14, 11, 0, 0, 0},
         {0, 0, 0, 0, 0}},
        // The right run moves, its move colour racking further.
        {"a right run moving", {0, 29, 29, 18, 18}, {0, 11, 11, 12, 12}, {0, 0, 0, 1, 1}},
        // The left run would move, but the right one racks further.
        {"a left run staying", {0, 18, 18, 29, 29}, {0, 11, 11, 12, 12}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        FollowUpEngine engine(1);
        std::vector<std::uint8_t> colours = engine.Colours(0);
        std::copy(c.colours.begin(), c.colours.end(), colours.begin());
        EXPECT_EQ(engine.core->Stitching().BuildBoneSlots(colours), 0) << c.name;
        const auto& amounts = engine.core->Stitching().NeedleAmounts();
        const auto& groups = engine.core->Stitching().NeedleGroups();
        ASSERT_EQ(amounts.size(), KnitWidth) << c.name;
        EXPECT_TRUE(std::equal(c.amounts.begin(), c.amounts.end(), amounts.begin())) << c.name;
        EXPECT_TRUE(std::equal(c.groups.begin(), c.groups.end(), groups.begin())) << c.name;

        std::vector<std::uint8_t> moving(KnitWidth, 0xFF);
        engine.core->Stitching().SelectPlanColors(colours, moving, 1);
        for (std::size_t needle = 0; needle < KnitWidth; ++needle) {
            EXPECT_EQ(moving[needle], groups[needle] == 1 ? colours[needle] : 0) << c.name;
        }
    }
}

// The passes of a row ask for the tables again; each answer is that of the
// colours and row asked for last.
TEST(BoneSlots, TheTablesFollowTheLastColoursAndRow) {
    FollowUpEngine engine(1);
    const std::vector<std::uint8_t> plain = engine.Colours(0);
    std::vector<std::uint8_t> crossing = plain;
    crossing[1] = crossing[2] = 29;
    crossing[3] = crossing[4] = 18;
    const auto movingGroup = [&] { return engine.core->Stitching().NeedleGroups().at(3); };
    const std::pair<const std::vector<std::uint8_t>*, std::uint8_t> asked[] = {
        {&crossing, 1}, {&plain, 0}, {&crossing, 1}, {&crossing, 1}};
    for (const auto& [colours, group] : asked) {
        EXPECT_EQ(engine.core->Stitching().BuildBoneSlots(*colours), 0);
        EXPECT_EQ(movingGroup(), group);
    }
    // A special weave row moves no bone run.
    engine.Func(KnitRow, 14, 1, 101);
    engine.Func(KnitRow, 14, 2, 111);
    EXPECT_EQ(engine.core->Stitching().BuildBoneSlots(crossing), 0);
    EXPECT_EQ(movingGroup(), 0);
}

}  // namespace
