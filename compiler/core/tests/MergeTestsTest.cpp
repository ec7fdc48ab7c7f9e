/*
 * Asks the row planner whether a system may take more work beside what the page already holds. The
 * tests fill systems by hand with kinds, cam codes, select words, PAT lines and source rows, while
 * the pattern's function lines describe the held row and the current one. Refusals come from
 * transfers or stitches in other systems, from rows whose settings differ, and from needles of the
 * two beds that meet once racked. Many tests change one value between two questions on the same
 * page, so the changed answer can be put down to that value.
 */
#include "compiler/core/PackedPlan.h"
#include "compiler/tests/CoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compile::CompileOption;
using compile::tagCntDataPage;
using compiletest::CompileFailure;

// An even width fills a packed plan exactly: at two needles a byte, 16 needles take 8 bytes.
constexpr std::uint32_t kMergeTestsWidth = 16;
// Pattern rows the systems of the page hold; row 0 is the current row.
constexpr std::uint32_t kHeldRow = 1;

// A page over 16 needles whose systems the tests fill by hand, asked by the
// planner alone.
class MergePage {
public:
    // Options 38 and 59 are on by default and would pass their tests.
    explicit MergePage(int systems) : m_parts(kMergeTestsWidth, systems) {
        // With both options cleared a refusal can show; tests that want one of them set it again.
        Option(compile::OptionMergeKnitTransfer, 0);
        Option(compile::OptionMergeDifferSpeed, 0);
        // Function values set on row 0 therefore describe the row being planned, and those on
        // kHeldRow the work already on the page.
        m_parts.state.SetCurrentRow(0);
    }

    compile::KnitRowPlanner& planner() { return m_parts.planner; }
    compile::CoreState& state() { return m_parts.state; }
    tagCntDataPage& page() { return m_parts.pages.CurPage(); }
    void Func(std::uint32_t row, std::uint32_t line, std::uint32_t item, std::uint8_t value) {
        m_parts.pattern.Func(row, line, item, value);
    }
    void Option(CompileOption option, std::int32_t value) {
        m_parts.pattern.options[option] = value;
    }

    void Hold(int system, std::uint32_t row) {
        page().SetSourceRow(system, static_cast<std::uint16_t>(row), true);
    }
    // System `system` holds `row` and acts with `kind` through code 1 on
    // needles `first` to `last` of one bed.
    void Act(int system, bool front, std::uint32_t first, std::uint32_t last, std::uint16_t kind,
             std::uint32_t row = kHeldRow) {
        // The last argument is the yarn mask. It is 0 here, so a test that depends on yarns has to
        // set the mask itself.
        m_parts.Work(system, front, first, last, kind, 0);
        Hold(system, row);
    }
    // The same bed takes cam code `cam` through code 1 with selector 0.
    void Cam(int system, bool front, std::uint16_t cam) {
        page().SetCamCode(system, front, cam);
        // Code n is bit n of a select word, so 0x0002 picks code 1. Or-ing it in keeps the codes
        // that selector 0 already picks.
        page().OrSelectWord(system, front, 0, 0x0002);
    }
    // A PAT line with code 1 on `needle`.
    std::uint16_t Line(std::uint32_t needle) { return m_parts.AddLine(needle, needle, 1); }
    // One PAT line with code 1 on `needle`, on both beds of `system`.
    void ShareLine(int system, std::uint32_t needle) {
        const std::uint16_t line = Line(needle);
        page().SetPatLine(system, true, line);
        page().SetPatLine(system, false, line);
    }
    // Racks row `row` by `amount` needles in `direction`.
    void Rack(std::uint32_t row, std::uint8_t direction, std::uint8_t amount) {
        Func(row, 8, 1, direction);
        Func(row, 8, 2, amount);
    }

private:
    compiletest::PlannerParts m_parts;
};

// A transfer, kind 2, on system 2 of two blocks system 1 but not system 2 itself. On four systems
// the one on system 4 blocks systems 1 to 3, so the search has to reach the last system. Option 38
// lets system 1 pass again.
TEST(SystemMergeTests, FreeSystemExaminesEveryOtherSystemTheLastIncluded) {
    MergePage two(2);
    EXPECT_TRUE(two.planner().IsSystemFreeForAction(1, false));
    two.Act(2, true, 0, 3, 2);
    EXPECT_FALSE(two.planner().IsSystemFreeForAction(1, false));
    EXPECT_TRUE(two.planner().IsSystemFreeForAction(2, false)) << "its own system is not examined";

    MergePage four(4);
    four.Act(4, false, 0, 3, 2);
    for (int system = 1; system <= 3; ++system) {
        EXPECT_FALSE(four.planner().IsSystemFreeForAction(system, false)) << system;
    }
    four.Option(compile::OptionMergeKnitTransfer, 1);
    EXPECT_TRUE(four.planner().IsSystemFreeForAction(1, false));
}

TEST(SystemMergeTests, FreeSystemStrictnessDecidesWhatConflicts) {
    struct Case {
        std::uint16_t kind;
        std::uint16_t cam;
        bool freeStrict;
        bool freeLoose;
    };
    // Asked with true, kinds 1 and 3 and cams 1, 2, 3 and 5 conflict while kind 2 does not. Asked
    // with false, kind 2 is the one that conflicts. Cams 4, 100 and 101 pass both ways.
    const std::vector<Case> cases{
        {1, 0, false, true},  {3, 0, false, true},  {2, 0, true, false}, {0, 1, false, true},
        {0, 2, false, true},  {0, 3, false, true},  {0, 5, false, true}, {0, 4, true, true},
        {0, 100, true, true}, {0, 101, true, true},
    };
    for (const Case& c : cases) {
        MergePage page(3);
        // The kind sits on the back bed and the cam on the front, so the table shows conflicts
        // arising from either bed.
        page.Act(3, false, 0, 3, c.kind);
        page.Cam(3, true, c.cam);
        EXPECT_EQ(page.planner().IsSystemFreeForAction(1, true), c.freeStrict)
            << c.kind << "/" << c.cam;
        EXPECT_EQ(page.planner().IsSystemFreeForAction(1, false), c.freeLoose)
            << c.kind << "/" << c.cam;
    }
}

TEST(SystemMergeTests, MachinesOutsideOneToFourSystemsAreRefused) {
    // A system count out of range raises compile failure 2 instead of returning false, so it
    // cannot be taken for an ordinary conflict.
    for (const int systems : {0, 5}) {
        MergePage page(systems);
        EXPECT_EQ(CompileFailure([&] { page.planner().IsSystemFreeForAction(1, true); }).first, 2u);
        EXPECT_EQ(CompileFailure([&] { page.planner().AreSystemRowsCompatible(1); }).first, 2u);
    }
}

TEST(SystemMergeTests, MergeRefusesTheOtherBedsTransfersOnlyWithOption18) {
    MergePage page(2);
    // The question for one bed reads the kind on the opposite bed. Kinds 2 and 3 on the back
    // refuse the front, kind 1 does not, and the idle front bed leaves the back free.
    page.Act(1, false, 0, 3, 2);
    EXPECT_TRUE(page.planner().IsSystemMergeAllowed(1, true)) << "option 18 off";
    page.Option(compile::OptionFBTransfer, 1);
    EXPECT_FALSE(page.planner().IsSystemMergeAllowed(1, true)) << "front reads the back bed";
    EXPECT_TRUE(page.planner().IsSystemMergeAllowed(1, false)) << "back reads the front bed";
    page.page().SetActionKind(1, false, 3);
    EXPECT_FALSE(page.planner().IsSystemMergeAllowed(1, true));
    page.page().SetActionKind(1, false, 1);
    EXPECT_TRUE(page.planner().IsSystemMergeAllowed(1, true));
}

TEST(SystemMergeTests, RowsCompareTheirSpeedLinesWithZeroReadAsOne) {
    // Item 1 of each of these function lines is compared between the held row and the current row,
    // where it stays 0. A held 1 agrees with that 0 and a held 2 does not.
    for (const std::uint32_t line : {9u, 10u, 11u, 12u, 13u, 19u}) {
        MergePage page(2);
        page.Act(2, true, 0, 3, 1);
        page.Func(kHeldRow, line, 1, 1);
        EXPECT_TRUE(page.planner().AreSystemRowsCompatible(1)) << line << ": 0 against 1";
        page.Func(kHeldRow, line, 1, 2);
        EXPECT_FALSE(page.planner().AreSystemRowsCompatible(1)) << line;
        EXPECT_TRUE(page.planner().AreSystemRowsCompatible(2)) << line << ": itself";
        page.Option(compile::OptionMergeDifferSpeed, 1);
        EXPECT_TRUE(page.planner().AreSystemRowsCompatible(1)) << line << ": option 59";
    }
}

TEST(SystemMergeTests, RowsOfSystemsThatTransferOrSelectNothingAreNotCompared) {
    MergePage transfer(2);
    transfer.Act(2, true, 0, 3, 2);
    // The held 5 would clash with the current row's 0 if it were compared. Kind 2 keeps this
    // system out of the comparison; the idle one below holds a row but picks no needle.
    transfer.Func(kHeldRow, 9, 1, 5);
    EXPECT_TRUE(transfer.planner().AreSystemRowsCompatible(1));

    MergePage idle(2);
    idle.Hold(2, kHeldRow);
    idle.Func(kHeldRow, 9, 1, 5);
    EXPECT_TRUE(idle.planner().AreSystemRowsCompatible(1));
}

TEST(SystemMergeTests, JoiningRefusesRowsAskingForLine8Item3) {
    MergePage page(2);
    page.Act(2, true, 0, 3, 1);
    // The request does no harm while both flags are false; setting either flag turns it into a
    // refusal.
    page.Func(kHeldRow, 8, 3, 1);
    EXPECT_TRUE(page.planner().CanJoinSystems(1, false, false));
    EXPECT_FALSE(page.planner().CanJoinSystems(1, true, false));
    EXPECT_FALSE(page.planner().CanJoinSystems(1, false, true));
}

// Racked by 2 needles in direction 1, the front needle 5 stands over the back
// needle 3; racked the other way, over the back needle 7. Each of the three
// racking tests must see the same pair meet, and a pair two needles apart
// the other way must not.
class RackedPair : public testing::TestWithParam<std::uint8_t> {
protected:
    static constexpr std::uint32_t kBackNeedle = 5;
    // The back needle 5 meets front needle 5 + 2 = 7 in direction 1 and 5 - 2 = 3 in direction 2.
    // The missing needle is the other result, so a planner that reversed the direction would fail
    // both rounds.
    std::uint32_t MeetingFrontNeedle() const { return GetParam() == 1 ? 7 : 3; }
    std::uint32_t MissingFrontNeedle() const { return GetParam() == 1 ? 3 : 7; }
};

TEST_P(RackedPair, SystemCollisionMeetsWhereTheRackingBringsTheBedsTogether) {
    for (const bool meets : {true, false}) {
        MergePage page(2);
        const std::uint32_t front = meets ? MeetingFrontNeedle() : MissingFrontNeedle();
        page.Act(1, true, front, front, 1);
        page.Act(1, false, kBackNeedle, kBackNeedle, 1);
        page.Rack(kHeldRow, GetParam(), 2);
        EXPECT_EQ(page.planner().HasSystemRackingCollision(1), meets);
        // Joining system 2 also looks at system 1 below it, so the collision found there refuses
        // the join.
        EXPECT_EQ(page.planner().CanJoinSystems(2, false, true), !meets);
    }
}

TEST_P(RackedPair, MergeIntoHigherSystemMeetsTheSamePair) {
    for (const bool meets : {true, false}) {
        MergePage page(3);
        const std::uint32_t front = meets ? MeetingFrontNeedle() : MissingFrontNeedle();
        page.Act(1, true, front, front, 1);
        page.Act(1, false, kBackNeedle, kBackNeedle, 1);
        page.Rack(kHeldRow, GetParam(), 2);
        EXPECT_EQ(page.planner().CanMergeIntoSystems(2), !meets);
    }
}

TEST_P(RackedPair, PassCollisionMeetsTheSamePair) {
    for (const bool meets : {true, false}) {
        MergePage page(1);
        const std::uint32_t front = meets ? MeetingFrontNeedle() : MissingFrontNeedle();
        // The collision needs colour 1 to work the front bed and colour 2 the back one. With a
        // different colour table the round stops here instead of giving a misleading answer.
        ASSERT_EQ(page.state().m_ColorActions[1].frontCode, 1u);
        ASSERT_EQ(page.state().m_ColorActions[2].backCode, 1u);
        std::vector<std::uint8_t> colours(kMergeTestsWidth, 0);
        std::vector<std::uint8_t> plan(kMergeTestsWidth / 2, 0);
        colours[front] = 1;
        colours[kBackNeedle] = 2;
        compile::SetNeedleCode(plan, front, 1);
        compile::SetNeedleCode(plan, kBackNeedle, 2);
        // The pass is not on the page yet, so its racking is read from the current row.
        page.Rack(0, GetParam(), 2);
        EXPECT_EQ(page.planner().HasRackingCollision(colours, plan, 0x0002, 0x0004), meets);
        // With the masks swapped, needle 5 is asked for on the front. In the round that misses,
        // direction 1 has the other needle at 3, and front 5 would stand over back 3. The answer
        // is still false, so the colours have to work on the bed asked for, not just lie at the
        // right distance.
        EXPECT_FALSE(page.planner().HasRackingCollision(colours, plan, 0x0004, 0x0002));
    }
}

// Each of the three racking tests runs once per direction, six runs in all.
INSTANTIATE_TEST_SUITE_P(SystemMergeTests, RackedPair, testing::Values(1, 2));

TEST(SystemMergeTests, MergeIntoTheFirstSystemAlwaysPasses) {
    MergePage page(2);
    // System 1 works needle 3 on both beds, and without racking the two meet. That stops a merge
    // into system 2, while system 1 has no lower system to clash with.
    page.Act(1, true, 3, 3, 1);
    page.Act(1, false, 3, 3, 1);
    EXPECT_TRUE(page.planner().CanMergeIntoSystems(1));
    EXPECT_FALSE(page.planner().CanMergeIntoSystems(2));
}

TEST(SystemMergeTests, SameLineOnBothBedsRefusesOneNeedleTwiceUnlessLine21Asks) {
    MergePage page(2);
    page.ShareLine(1, 4);
    page.Hold(1, kHeldRow);
    // The kinds and words are set directly so that both beds keep the shared line. Code 1 then
    // picks needle 4 for kind 1 on the front and for kind 3 on the back.
    page.page().SetActionKind(1, true, 1);
    page.page().SetSelectWord(1, true, 1, 0x0002);
    page.page().SetActionKind(1, false, 3);
    page.page().SetSelectWord(1, false, 1, 0x0002);
    EXPECT_FALSE(page.planner().CanMergeIntoSystems(2));
    page.Func(kHeldRow, 21, 1, 1);
    EXPECT_TRUE(page.planner().CanMergeIntoSystems(2));
}

TEST(SystemMergeTests, RackingAmount100ActsAsNone) {
    MergePage page(2);
    page.Act(1, true, 0, 3, 1);
    // The current row racks by 0. A held amount of 100 counts as 0 and agrees with it, while the 3
    // set below differs and makes both questions refuse.
    page.Rack(kHeldRow, 0, 100);
    EXPECT_TRUE(page.planner().CanShareLine8Systems(2));
    EXPECT_TRUE(page.planner().CanShareLine8SystemsEx(2, false, true));
    page.Rack(kHeldRow, 0, 3);
    EXPECT_FALSE(page.planner().CanShareLine8Systems(2));
    EXPECT_FALSE(page.planner().CanShareLine8SystemsEx(2, false, true));
    page.page().SetSystemAuxB(1, 1);
    EXPECT_TRUE(page.planner().CanShareLine8Systems(2)) << "a connect pass racks none";
}

TEST(SystemMergeTests, RackingAmount100ActsAsNoneInTheSystemCollision) {
    MergePage page(2);
    page.Act(1, true, 6, 6, 1);
    page.Act(1, false, 6, 6, 1);
    // Needle 6 of one bed meets needle 6 of the other when nothing is racked, so an amount of 100
    // collides in both directions. An amount of 1 shifts the beds by a needle and parts them.
    for (const std::uint8_t direction : {std::uint8_t{1}, std::uint8_t{2}}) {
        page.Rack(kHeldRow, direction, 100);
        EXPECT_TRUE(page.planner().HasSystemRackingCollision(1)) << int{direction};
        page.Rack(kHeldRow, direction, 1);
        EXPECT_FALSE(page.planner().HasSystemRackingCollision(1)) << int{direction};
    }
}

TEST(SystemMergeTests, CurrentRowRackingMattersOnlyToRackSensitiveSystems) {
    MergePage page(2);
    page.Act(1, true, 0, 3, 1);
    page.Rack(0, 1, 2);
    EXPECT_TRUE(page.planner().CanShareLine8SystemsEx(2, false, false)) << "front bed alone";
    EXPECT_TRUE(page.planner().CanShareLine8SystemsEx(1, false, false));
    // With both beds knitting, the system becomes sensitive to racking, and the current row's 2
    // needles no longer fit the held row's 0.
    page.Act(1, false, 0, 3, 1);
    EXPECT_FALSE(page.planner().CanShareLine8SystemsEx(2, false, false));
    EXPECT_TRUE(page.planner().CanShareLine8SystemsEx(2, true, false)) << "connect";
}

TEST(SystemMergeTests, RackSensitivityFollowsKindsAndCams) {
    struct Case {
        std::uint16_t frontKind, frontCam, backKind, backCam;
        bool sensitive;
    };
    // Kind 2, kind 3 or cam 4 on a single bed is enough. Kind 1 and cam 1 need work on the other
    // bed too, as in {1, 0, 1, 0} and {0, 1, 0, 5}.
    const std::vector<Case> cases{
        {0, 0, 0, 0, false}, {2, 0, 0, 0, true},  {0, 4, 0, 0, true}, {0, 0, 3, 0, true},
        {0, 0, 1, 1, false}, {1, 0, 0, 0, false}, {1, 0, 1, 0, true}, {0, 1, 0, 5, true},
    };
    for (const Case& c : cases) {
        MergePage page(2);
        page.page().SetActionKind(1, true, c.frontKind);
        page.page().SetCamCode(1, true, c.frontCam);
        page.page().SetActionKind(1, false, c.backKind);
        page.page().SetCamCode(1, false, c.backCam);
        EXPECT_EQ(page.planner().IsSystemRackSensitive(1), c.sensitive)
            << c.frontKind << c.frontCam << c.backKind << c.backCam;
    }
}

TEST(SystemMergeTests, FollowUpOffsetMeetsWithTheMasksOfLowerSystems) {
    MergePage page(2);
    // System 1 knits on the front only, system 2 on the back only; the front
    // line of system 2 is selected through system 1's front mask.
    page.Act(1, true, 0, 0, 1);
    page.page().SetPatLine(1, false, page.page().GetPatLine(1, true));
    page.Act(2, false, 3, 3, 1);
    page.page().SetPatLine(2, true, page.Line(4));
    // Back needle 3 is paired with front needle 4 under code 13, and needle 4 is picked, so they
    // meet. Code 14 pairs it with front needle 2, which is not picked.
    EXPECT_FALSE(page.planner().IsFollowUpOffsetClear(2, 13)) << "odd code: front one further";
    EXPECT_TRUE(page.planner().IsFollowUpOffsetClear(2, 14)) << "even code: one back";
    EXPECT_TRUE(page.planner().IsFollowUpOffsetClear(1, 13)) << "system 1 alone has no back";
    // Code 15 is odd like 13 and yet passes: like 0, it leads to no offset check.
    for (const std::uint16_t code : {std::uint16_t{0}, std::uint16_t{15}}) {
        EXPECT_TRUE(page.planner().IsFollowUpOffsetClear(2, code)) << code;
    }
}

TEST(SystemMergeTests, FollowUpCodesOfThePageAndItsSystems) {
    MergePage page(4);
    page.Act(2, true, 0, 3, 2);
    EXPECT_FALSE(page.planner().AreSystemsFreeUpTo(2, 5));
    EXPECT_TRUE(page.planner().AreSystemsFreeUpTo(1, 5)) << "system 2 is not asked";
    EXPECT_FALSE(page.planner().AreSystemsFreeUpTo(7, 5)) << "past 3 every system is asked";
    // A page already set to the same code passes without regard to the transfer on system 2 that
    // refused it before.
    page.page().SetWord(compile::CntWord::FollowUpCode, 5);
    EXPECT_TRUE(page.planner().AreSystemsFreeUpTo(2, 5)) << "the page already follows up with 5";

    MergePage own(2);
    own.Act(1, true, 0, 3, 1);
    EXPECT_TRUE(own.planner().IsSystemFreeForFollowUp(1, 5)) << "the back bed is idle";
    // AuxA holds the code that the system itself follows up with, so from here on 5 is refused and
    // 6 still fits.
    own.page().SetSystemAuxA(1, 6);
    EXPECT_FALSE(own.planner().IsSystemFreeForFollowUp(1, 5));
    EXPECT_TRUE(own.planner().IsSystemFreeForFollowUp(1, 6));
}

TEST(SystemMergeTests, RowClassLine19AndLine21OfHeldRows) {
    MergePage page(3);
    page.Act(2, true, 0, 3, 1);
    EXPECT_TRUE(page.planner().AreSystemsSameRowClass(1));
    // The held row now has class 2 against the current row's 0. Asking for system 2 leaves out its
    // own row, and giving row 0 the same value below makes the classes agree.
    page.Func(kHeldRow, 15, 7, 2);
    EXPECT_FALSE(page.planner().AreSystemsSameRowClass(1));
    EXPECT_TRUE(page.planner().AreSystemsSameRowClass(2));
    page.Func(0, 15, 7, 2);
    EXPECT_TRUE(page.planner().AreSystemsSameRowClass(1));

    page.Func(kHeldRow, 19, 1, 1);
    EXPECT_TRUE(page.planner().AreSystemsSameLine19(1)) << "no yarn on system 2";
    page.page().SetYarnMask(2, 1);
    EXPECT_TRUE(page.planner().AreSystemsSameLine19(1)) << "0 against 1";
    page.Func(kHeldRow, 19, 1, 2);
    EXPECT_FALSE(page.planner().AreSystemsSameLine19(1));

    EXPECT_FALSE(page.planner().IsLine21SetInSystems());
    page.Func(0, 21, 1, 1);
    EXPECT_TRUE(page.planner().IsLine21SetInSystems()) << "the current row";
    // Cleared so that the next answer can come from the held row alone.
    page.Func(0, 21, 1, 0);
    page.Func(kHeldRow, 21, 1, 1);
    EXPECT_TRUE(page.planner().IsLine21SetInSystems()) << "a held row";
}

}  // namespace
