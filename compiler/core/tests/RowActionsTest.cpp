#include "compiler/core/PackedPlan.h"
#include "compiler/errors/CompileException.h"
#include "compiler/tests/CoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using compiletest::Back;
using compiletest::Front;

using compile::CCompileCore;
using compile::tagCarrierPair;
using compiletest::CompileFailure;
using compiletest::Failed;

constexpr std::uint32_t RowActionsWidth = 48;

// The row actions of the current page, tracked over the compile's state
// and pages alone.
class RowActions : public testing::Test, public compiletest::StageParts {
protected:
    RowActions() : StageParts(RowActionsWidth, 4) {}

    compile::RowActionTracker rowActions{state, pages};
};

// The row actions as the pages a whole core emits keep them.
class EmittedRowActions : public testing::Test, public compiletest::PageCore {
protected:
    EmittedRowActions() : PageCore(RowActionsWidth, 4) {}
};

TEST_F(RowActions, KnittingWithYarnMakesLoopsAndRecordsTheSpanAndTheCarrier) {
    Work(1, Front, 10, 40, 1, 0b0001);
    rowActions.AssembleRowActions(1);

    const compile::tagNeedleLoopTable& front = pages.FrontNeedleTable();
    EXPECT_EQ(front.State(9), 0);
    EXPECT_EQ(front.State(10), 1);
    EXPECT_TRUE(front.IsNewLoop(40));
    EXPECT_EQ(front.GetResult(1, 25), 25) << "the loop remembers its needle";
    EXPECT_EQ(rowActions.GetLoopOriginNeedle(1, 25, true), 25);
    EXPECT_EQ(rowActions.GetLoopOriginNeedle(1, 5, true), RowActionsWidth - 1) << "no loop there";
    EXPECT_EQ(pages.CurPage().GetSystemAuxG(1), 11);
    EXPECT_EQ(pages.CurPage().GetSystemAuxH(1), 41);
    EXPECT_EQ(pages.CarrierRecords()[0], (tagCarrierPair{10, 40, 2, 1})) << "an odd page";
    EXPECT_EQ(pages.CarrierRecords()[1], tagCarrierPair{}) << "a carrier not carried";
}

TEST_F(RowActions, KnittingWithoutYarnEmptiesTheNeedleAndMarksIt) {
    Work(1, Front, 10, 20, 1, 0b0001);
    rowActions.AssembleRowActions(1);
    Work(2, Front, 15, 15, 1, 0);
    rowActions.AssembleRowActions(2);

    const compile::tagNeedleLoopTable& front = pages.FrontNeedleTable();
    EXPECT_EQ(front.State(15), 0);
    EXPECT_EQ(front.GetExtra(15), 1);
    EXPECT_EQ(front.State(16), 1) << "the loops beside it stay";
    EXPECT_FALSE(front.IsNewLoop(16)) << "a second system ages the page's loops";
}

// A system's plan is its page's own: its line with other codes taken, and
// another line with the same codes taken, each act as they select.
TEST_F(RowActions, ASystemsNextPlanFollowsItsLineAndCodes) {
    Work(1, Front, 10, 20, 1, 0b0001);
    compile::tagCntDataPage& page = pages.CurPage();
    const std::uint16_t line = page.GetPatLine(1, Front);
    for (std::size_t needle = 30; needle <= 35; ++needle) {
        compile::SetNeedleCode(pages.PatLines()[line - 1U], needle, 2);
    }
    rowActions.AssembleRowActions(1);
    page.SetYarnMask(1, 0);
    page.SetSelectWord(1, Front, 1, 1U << 2);
    rowActions.AssembleRowActions(1);
    const compile::tagNeedleLoopTable& front = pages.FrontNeedleTable();
    EXPECT_EQ(front.GetExtra(32), 1) << "the line's other code";
    EXPECT_EQ(front.GetExtra(15), 0) << "the line's other code";
    EXPECT_EQ(page.GetSystemAuxG(1), 31) << "the line's other code";

    page.SetPatLine(1, Front, AddLine(40, 45, 2));
    rowActions.AssembleRowActions(1);
    EXPECT_EQ(front.GetExtra(42), 1) << "another line";
    EXPECT_EQ(front.GetExtra(32), 0) << "another line";
}

// Runs of codes that knit alike, beside the idle code, a cam code and a
// code not selected, leave each needle as its code alone does: with yarn a
// new loop of the code's state, without yarn an empty needle or the loop
// it held, marked either way.
TEST_F(RowActions, EachNeedleOfARunTakesItsOwnCodesAction) {
    constexpr std::uint8_t kIdle = 15;
    constexpr std::uint8_t kCam = 3;
    constexpr std::uint8_t kUnselected = 5;
    const std::vector<std::uint8_t> codes{1, 1, 2, 2, 2, kIdle, 1, 2, kCam,        kCam,
                                          2, 2, 2, 2, 2, 2,     2, 2, kUnselected, 1};
    std::vector<std::uint8_t> line((RowActionsWidth + 1) / 2, 0);
    for (std::size_t needle = 0; needle < codes.size(); ++needle) {
        compile::SetNeedleCode(line, needle + 4, codes[needle]);
    }
    const std::uint16_t lineNumber = AppendPatLine(pages.PatLines(), line);
    compile::tagCntDataPage& page = pages.CurPage();
    for (const int system : {1, 2}) {
        page.SetPatLine(system, Front, lineNumber);
        page.SetSelectWord(system, Front, 1, 1U << 1 | 1U << 2 | 1U << kIdle);
        page.SetSelectWord(system, Front, 0, 1U << kCam);
        page.SetActionKind(system, Front, 1);
        page.SetCamCode(system, Front, 1);
        page.SetRowNo(system, 4, true);
    }
    page.SetYarnMask(1, 0b0001);
    rowActions.AssembleRowActions(1);

    const compile::tagNeedleLoopTable& front = pages.FrontNeedleTable();
    for (std::size_t needle = 0; needle < codes.size(); ++needle) {
        const std::uint8_t code = codes[needle];
        const std::uint8_t made = code == kCam ? 4 : code == kIdle || code == kUnselected ? 0 : 1;
        EXPECT_EQ(front.State(needle + 4), made) << "with yarn, code " << int{code};
        EXPECT_EQ(front.IsNewLoop(needle + 4), made != 0) << "with yarn, code " << int{code};
    }
    EXPECT_EQ(front.State(3), 0);
    EXPECT_EQ(front.State(4 + codes.size()), 0);

    rowActions.AssembleRowActions(2);
    for (std::size_t needle = 0; needle < codes.size(); ++needle) {
        const std::uint8_t code = codes[needle];
        const bool acts = code != kIdle && code != kUnselected;
        EXPECT_EQ(front.State(needle + 4), code == kCam ? 4 : 0)
            << "without yarn, code " << int{code};
        EXPECT_EQ(front.GetExtra(needle + 4), acts ? 1 : 0) << "without yarn, code " << int{code};
    }
}

// A bed whose needles alternate two codes, as a backing's or a colour's
// do: two codes that knit alike, a knit and a cam code, and a cam code
// beside a code not selected. The bed takes one action only where its
// selected codes share it, and a needle not selected takes none.
TEST(RowActionsOverCodes, ABedOfTwoCodesTakesEachCodesAction) {
    constexpr std::uint8_t kCam = 3;
    constexpr std::uint8_t kUnselected = 5;
    struct Case {
        const char* what;
        std::uint8_t even;  // the codes of the even and the odd needles
        std::uint8_t odd;
        std::uint8_t evenState;  // the states they are left in
        std::uint8_t oddState;
        std::uint16_t knitCodes = 1U << 1 | 1U << 2;  // selected besides the cam code
    };
    for (const Case& c :
         {Case{"two knit codes", 1, 2, 1, 1}, Case{"a knit and a cam code", 1, kCam, 1, 4},
          Case{"a cam code and one not selected", kCam, kUnselected, 4, 0, 0}}) {
        SCOPED_TRACE(c.what);
        compiletest::StageParts parts(RowActionsWidth, 4);
        compile::RowActionTracker tracker{parts.state, parts.pages};
        std::vector<std::uint8_t> line((RowActionsWidth + 1) / 2, 0);
        for (std::size_t needle = 0; needle < RowActionsWidth; ++needle) {
            compile::SetNeedleCode(line, needle, needle % 2 == 0 ? c.even : c.odd);
        }
        compile::tagCntDataPage& page = parts.pages.CurPage();
        page.SetPatLine(1, Back, AppendPatLine(parts.pages.PatLines(), line));
        page.SetSelectWord(1, Back, 1, c.knitCodes);
        page.SetSelectWord(1, Back, 0, 1U << kCam);
        page.SetActionKind(1, Back, 1);
        page.SetCamCode(1, Back, 1);
        page.SetRowNo(1, 4, true);
        page.SetYarnMask(1, 0b0001);
        tracker.AssembleRowActions(1);

        const compile::tagNeedleLoopTable& back = parts.pages.BackNeedleTable();
        for (std::size_t needle = 0; needle < RowActionsWidth; ++needle) {
            const std::uint8_t made = needle % 2 == 0 ? c.evenState : c.oddState;
            EXPECT_EQ(back.State(needle), made) << needle;
            EXPECT_EQ(back.IsNewLoop(needle), made != 0) << needle;
        }
    }
}

TEST_F(RowActions, ATransferMovesLoopsToTheRackedNeedleOfTheOtherBed) {
    // Loops on every front needle, the edges included, then a transfer of
    // all of them with the beds racked three needles to the right.
    Work(1, Front, 0, RowActionsWidth - 1, 1, 0b0001);
    rowActions.AssembleRowActions(1);
    pattern.Func(0, 8, 2, 3);
    Work(2, Front, 0, RowActionsWidth - 1, 2, 0);
    rowActions.AssembleRowActions(2);

    const compile::tagNeedleLoopTable& front = pages.FrontNeedleTable();
    const compile::tagNeedleLoopTable& back = pages.BackNeedleTable();
    EXPECT_EQ(front.State(0), 0);
    EXPECT_EQ(back.State(3), 1);
    EXPECT_EQ(back.Loop(3).mark, 1);
    EXPECT_EQ(back.Loop(3).result, 0) << "it came from front needle 0";
    EXPECT_EQ(back.State(RowActionsWidth - 1), 1);
    EXPECT_EQ(back.State(2), 0);
    EXPECT_EQ(pages.CarrierRecords()[0].system, 1) << "a system without yarn moves no carrier";
}

TEST_F(RowActions, ACarrierServesOneSystemOfAPage) {
    Work(1, Front, 10, 20, 1, 0b0100);
    rowActions.AssembleRowActions(1);
    Work(2, Back, 30, 40, 1, 0b0100);
    const Failed failure = CompileFailure([&] { rowActions.AssembleRowActions(2); });
    EXPECT_EQ(failure.first, 37u);
    EXPECT_EQ(failure.second, (std::vector<compile::MessageArgument>{5, 3}))
        << "the user row and the carrier's colour";
}

TEST_F(RowActions, CarriersPlacedByNeedlePositionsTravelBetweenTheirFirstTwoEntries) {
    compile::tagCntDataPage& page = pages.CurPage();
    Work(1, Front, 5, 40, 1, 0b0011);
    page.SetWord(compile::CntWord::TickFlag, 2);
    page.SetTick(compile::TickTable::First, 0, {0xC000, 30});  // system 1, carrier 1
    page.SetTick(compile::TickTable::First, 1, {0xC101, 2});   // system 2, carrier 2
    page.SetTick(compile::TickTable::First, 2, {0x8000, 12});
    page.SetTick(compile::TickTable::First, 3, {0x5555, 0x5555});
    page.SetTick(compile::TickTable::Second, 0, {0xC001, 7});  // system 1, carrier 2
    const Failed failure = CompileFailure([&] { rowActions.AssembleRowActions(1); });

    EXPECT_EQ(pages.CarrierRecords()[0], (tagCarrierPair{12, 30, 2, 1}));
    EXPECT_EQ(failure.first, 37u) << "carrier 2 of system 1 has one position only";
    EXPECT_EQ(failure.second, (std::vector<compile::MessageArgument>{5, 2}));
}

TEST(RowActionsOverOptions, AStretchOfHeldLoopsLongerThanTheLimitClearsTheLongSpanMark) {
    struct Case {
        const char* what;
        std::uint32_t lastHeld;   // of the front needles from 0 that hold loops
        std::uint32_t freshLoop;  // the back needle knitted on its own
        std::int32_t option;
        std::uint16_t mark;
        std::uint32_t width = RowActionsWidth;
    };
    // Each stretch is nine needles; the limit is the gauge times the option
    // in tenths.
    for (const Case& c : {
             Case{"held loops up to the fresh one", 9, 9, 90, 1},
             Case{"held loops up to the fresh one", 9, 9, 89, 0},
             Case{"empty needles before the fresh one count", 4, 9, 90, 1},
             Case{"empty needles before the fresh one count", 4, 9, 89, 0},
             Case{"held loops after the last fresh one", 9, 0, 90, 1},
             Case{"held loops after the last fresh one", 9, 0, 89, 0},
             // Long enough to be taken as one run of fresh loops.
             Case{"a long row of held loops before the fresh one", 199, 199, 89, 0, 200},
         }) {
        SCOPED_TRACE(testing::Message() << c.what << ", option " << c.option);
        compiletest::StageParts parts(c.width, 4);
        parts.pattern.machine.inch = 1;
        parts.pattern.options[compile::OptionKnitWhole] = c.option;
        compile::RowActionTracker rowActions{parts.state, parts.pages};
        parts.Work(1, Front, 0, c.lastHeld, 1, 0b0001);
        rowActions.AssembleRowActions(1);
        EXPECT_EQ(parts.pages.CurPage().GetSystemAuxF(1), 1) << "fresh loops only";
        parts.Work(2, Back, c.freshLoop, c.freshLoop, 1, 0b0010);
        rowActions.AssembleRowActions(2);
        EXPECT_EQ(parts.pages.CurPage().GetSystemAuxF(2), c.mark);
    }
}

// Fresh loops of the back at both ends of the walk, and between them loops
// that the front held on every needle: those held loops still stretch.
TEST(RowActionsOverOptions, LoopsHeldOnEveryNeedleOfOneBedStretchBetweenFreshOnes) {
    constexpr std::uint32_t Last = RowActionsWidth - 1;
    constexpr std::uint8_t Unselected = 2;
    // The stretch is the needles between the two fresh loops.
    for (const auto& [option, mark] : {std::pair{460, 1}, std::pair{459, 0}}) {
        SCOPED_TRACE(testing::Message() << "option " << option);
        compiletest::StageParts parts(RowActionsWidth, 4);
        parts.pattern.machine.inch = 1;
        parts.pattern.options[compile::OptionKnitWhole] = option;
        compile::RowActionTracker rowActions{parts.state, parts.pages};
        parts.Work(1, Front, 0, Last, 1, 0b0001);
        rowActions.AssembleRowActions(1);
        parts.Work(2, Back, 0, Last, 1, 0b0010);
        const std::uint16_t line = parts.pages.CurPage().GetPatLine(2, Back);
        for (std::size_t needle = 1; needle < Last; ++needle) {
            compile::SetNeedleCode(parts.pages.PatLines()[line - 1U], needle, Unselected);
        }
        rowActions.AssembleRowActions(2);
        EXPECT_EQ(parts.pages.CurPage().GetSystemAuxF(2), mark);
    }
}

TEST_F(EmittedRowActions, OnTheNextPageCarriersTravelBackAndRestWhereTheyStopped) {
    core->Pages().StartNextPage();
    Work(1, Front, 10, 40, 1, 0b0001);
    core->AssembleRowActions(1);
    core->EmitPage(false);
    EXPECT_EQ(core->Pages().CarrierRecords()[0], (tagCarrierPair{40, 40, 2, 0}))
        << "after the append the carrier rests at its end";
    EXPECT_EQ(core->Pages().Emitted().back().Carrier(1), (tagCarrierPair{10, 40, 2, 4}))
        << "an odd page of four systems runs them in reverse";

    Work(1, Front, 10, 40, 1, 0b0001);
    core->AssembleRowActions(1);
    EXPECT_EQ(core->Pages().CarrierRecords()[0], (tagCarrierPair{40, 10, 1, 1})) << "an even page";
}

TEST_F(EmittedRowActions, ALineThatPassesToTheOtherBedFollowsTheRackingOfItsPage) {
    // Page 1 knits line 1 on the front racked two needles to the right;
    // page 2 takes the same line on the back bed, so its codes are read two
    // needles on.
    core->Pages().StartNextPage();
    Work(1, Front, 10, 20, 1, 0b0001);
    pattern.Func(0, 8, 2, 2);
    core->AssembleRowActions(1);
    core->EmitPage(false);
    ASSERT_EQ(core->Pages().Emitted().back().GetWord(compile::CntWord::RackingAmount), 2);

    pattern.Func(0, 8, 2, 0);
    compile::tagCntDataPage& page = core->Pages().CurPage();
    page.SetPatLine(1, Back, 1);
    page.SetSelectWord(1, Back, 1, 0x0002);
    page.SetActionKind(1, Back, 1);
    page.SetYarnMask(1, 0b0001);
    core->AssembleRowActions(1);

    const compile::tagNeedleLoopTable& back = core->Pages().BackNeedleTable();
    EXPECT_EQ(back.State(11), 0);
    EXPECT_EQ(back.State(12), 1) << "the code of needle 10 knitted at needle 12";
    EXPECT_EQ(back.State(22), 1);
    EXPECT_EQ(back.State(23), 0);
}

}  // namespace
