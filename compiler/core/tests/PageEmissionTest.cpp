/*
 * Drives the emission of control pages from start to finish. A small pattern supplies
 * function-line values, the tests set up systems on the current page, and EmitPage completes it,
 * appends it to the emitted list and starts the next one. The finished words are then read back:
 * racking, densities, carriers, system order and page marks. Page parity runs through many
 * expectations, because odd and even pages work in opposite directions and each emission flips it.
 * The last test fits stitch density ranges without a core.
 */
#include "compiler/core/StitchScopeFit.h"
#include "compiler/errors/CompileException.h"
#include "compiler/tests/CoreFixture.h"

#include <gtest/gtest.h>

namespace {

using compile::tagCntDataPage;
using compile::CntWord::Racking;
using compile::CntWord::RackingAmount;
using compile::CntWord::RackingMode;
using compiletest::CompileFailure;
using compiletest::CorePattern;
using compiletest::Failed;

using compiletest::DwordSum;

// Keeps the pattern apart from the core bound to it, so a test can change function lines between
// pages or start over with a new core on the same pattern.
class PageEmission : public testing::Test {
protected:
    explicit PageEmission(std::uint32_t systems = 1) : pattern(16, 8) {
        pattern.machine.knittingSystems = systems;
        pattern.Func(7, 20, 1, 1);  // the end mark
        Bind();
    }

    // Replaces the core, and with it the emitted pages, the page count and the comb state; the
    // pattern keeps its values. The row must be set before the page is started, because a page
    // belongs to the row that is current at its start.
    void Bind() {
        core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core->State().SetCurrentRow(0);
        core->Pages().StartNextPage();
    }

    // System `system` knits plainly with carrier 1 over PAT line `line`.
    void Knit(int system, std::uint16_t line = 1) {
        tagCntDataPage& page = core->Pages().CurPage();
        page.SetPatLine(system, true, line);
        page.SetActionKind(system, true, 1);
        // Bit 1 selects code 1 of the PAT line, and bit 0 of the yarn mask below stands for
        // carrier 1.
        page.SetSelectWord(system, true, 1, 0x0002);
        page.SetYarnMask(system, 1);
    }

    // Emits the current page; the next one holds row `nextRow`.
    void Emit(std::uint32_t nextRow = 0, bool final = false) {
        // The row goes first because EmitPage also starts the following page. The page being
        // emitted keeps the row it was started with.
        core->State().SetCurrentRow(nextRow);
        core->EmitPage(final);
    }

    // Needs at least one emitted page.
    const tagCntDataPage& Last() const { return core->Pages().Emitted().back(); }

    // The dwords of a page add up to 0, so any word changed after summing, such as a last-page
    // mark set later, needs the sum made good again. With no pages emitted this checks nothing.
    void ExpectEveryPageSummed() const {
        for (const tagCntDataPage& page : core->Pages().Emitted()) {
            EXPECT_EQ(DwordSum(page), 0u);
        }
    }

    // Declared before the core, so it is destroyed after it; the core goes on reading the function
    // lines of this pattern after BindRecords.
    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;
};

struct RackingCase {
    const char* name;
    std::uint8_t direction = 0;
    std::uint8_t amount = 0;
    std::uint8_t mode = 0;
    std::uint16_t base = 0;
    bool defaultRacking = false;  // compile option 48
    std::uint16_t word63 = 0;
    std::uint16_t word64 = 0;
};

// In word 63 128 is set in each case, 64 means left, and modes 1, 2 and 3 add 1, 2 and 4: left in
// mode 3 gives 128 + 64 + 4 = 196. A base other than 0 replaces both direction and amount: base 4
// against left by 2 gives 128 and 4.
TEST_F(PageEmission, FunctionLine8AndTheRackingBaseGiveTheRackingWords) {
    const RackingCase cases[] = {
        {.name = "left by 3", .direction = 1, .amount = 3, .word63 = 192, .word64 = 3},
        {.name = "mode 1, no racking", .mode = 1, .word63 = 129},
        {.name = "mode 1, left by 0", .direction = 1, .mode = 1, .word63 = 193},
        {.name = "100 reads as no amount", .amount = 100, .mode = 2, .word63 = 130},
        {.name = "left by 2 in mode 3",
         .direction = 1,
         .amount = 2,
         .mode = 3,
         .word63 = 196,
         .word64 = 2},
        {.name = "odd base racks left", .base = 5, .word63 = 192, .word64 = 5},
        {.name = "even base against a left racking",
         .direction = 1,
         .amount = 2,
         .base = 4,
         .word63 = 128,
         .word64 = 4},
    };
    for (const RackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are written for each case, as the pattern outlives the core and would
        // hand on those of the case before.
        pattern.Func(0, 8, 1, c.direction);
        pattern.Func(0, 8, 2, c.amount);
        pattern.Func(0, 8, 3, c.mode);
        pattern.options[compile::OptionAutoStar] = c.defaultRacking ? 1 : 0;
        Bind();
        Knit(1);
        core->Pages().CurPage().SetWord(compile::CntWord::FollowUpCode, c.base);
        Emit();
        EXPECT_EQ(Last().GetWord(Racking), c.word63);
        EXPECT_EQ(Last().GetWord(RackingAmount), c.word64);
        EXPECT_EQ(Last().GetWord(RackingMode), c.mode);
        ExpectEveryPageSummed();
    }
}

// The back bed's action kind 2 makes this a transfer page. Without it mode 1 would give 129; here
// both the mode word and its bit in the racking word are cleared.
TEST_F(PageEmission, RackingMode1IsDroppedOnATransferPage) {
    pattern.Func(0, 8, 3, 1);
    Knit(1);
    core->Pages().CurPage().SetActionKind(1, false, 2);
    Emit();
    EXPECT_EQ(Last().GetWord(RackingMode), 0);
    EXPECT_EQ(Last().GetWord(Racking), 128);
}

// One density serves both beds. Stitch item 20 is stored as 16, while 7 is stored as it stands.
// The second page sees the new value without another Bind, so function lines are read as pages are
// emitted.
TEST_F(PageEmission, DensitiesAndTheStitchItemComeFromFunctionLine7) {
    pattern.Func(0, 7, 1, 5);
    pattern.Func(0, 7, 3, 20);
    Knit(1);
    Emit();
    EXPECT_EQ(Last().GetWord(compile::CntWord::StitchItem), 16);
    EXPECT_EQ(Last().GetDensityNo(1, true), 5);
    EXPECT_EQ(Last().GetDensityNo(1, false), 5);

    pattern.Func(0, 7, 3, 7);
    Knit(1);
    Emit();
    EXPECT_EQ(Last().GetWord(compile::CntWord::StitchItem), 7);
    ExpectEveryPageSummed();
}

// An empty page is still emitted unless the call is final. It takes its racking from the last page
// with work, not from its own row: row 2 has none, yet its page repeats the 194 (128 + 64 + 2) of
// row 1.
TEST_F(PageEmission, AnEmptyPageRepeatsTheRackingOfTheLastPageThatWasNot) {
    Emit(1);
    EXPECT_EQ(Last().GetWord(Racking), 0x80) << "nothing racked yet";
    EXPECT_EQ(Last().GetWord(RackingAmount), 0);

    pattern.Func(1, 8, 1, 1);
    pattern.Func(1, 8, 2, 3);
    pattern.Func(1, 8, 3, 2);
    Knit(1);
    Emit(2);
    EXPECT_EQ(Last().GetWord(Racking), 194);
    Emit(2);
    EXPECT_EQ(core->Pages().Emitted().size(), 3u);
    EXPECT_TRUE(Last().GetFlagBit(3)) << "an empty page";
    EXPECT_EQ(Last().GetWord(Racking), 194);
    EXPECT_EQ(Last().GetWord(RackingAmount), 3);
    EXPECT_EQ(Last().GetWord(RackingMode), 2);
    ExpectEveryPageSummed();
}

// A final call on an empty page adds no page and leaves the page number alone. It changes a page
// already emitted, whose sum must still come to 0. The empty page stays current, so Knit can fill
// it and the next final call emits it.
TEST_F(PageEmission, TheFinalCallOnAnEmptyPageMarksThePreviousPageLast) {
    Knit(1);
    Emit();
    const std::uint16_t pageNo = core->Pages().PageNo();
    Emit(0, true);
    ASSERT_EQ(core->Pages().Emitted().size(), 1u);
    EXPECT_EQ(Last().GetWord(compile::CntWord::LastPage), 1);
    EXPECT_EQ(core->Pages().PageNo(), pageNo);
    ExpectEveryPageSummed();

    Knit(1);
    Emit(0, true);
    ASSERT_EQ(core->Pages().Emitted().size(), 2u);
    EXPECT_EQ(Last().GetWord(compile::CntWord::LastPage), 1) << "a pending page is the last";
}

// Pages are numbered from 1, so list index 0 is the odd page 1 and index 1 the even page 2.
TEST_F(PageEmission, OnlyTheSecondPageIsMarkedAsSuch) {
    for (int page = 0; page < 3; ++page) {
        Knit(1);
        Emit();
    }
    const compile::CntPageList& pages = core->Pages().Emitted();
    EXPECT_EQ(pages[0].GetWord(compile::CntWord::SecondPage), 0);
    EXPECT_EQ(pages[1].GetWord(compile::CntWord::SecondPage), 1);
    EXPECT_EQ(pages[2].GetWord(compile::CntWord::SecondPage), 0);
    EXPECT_TRUE(pages[0].GetFlagBit(2)) << "odd page";
    EXPECT_FALSE(pages[1].GetFlagBit(2));
}

// Arming is what lets a row place its marks, and the first page with work uses it up. The second
// page of the same row therefore gets 0 until ArmRowSystemMarks is called again.
TEST_F(PageEmission, AFunctionLine17SystemMarkIsPlacedOnceARow) {
    pattern.Func(0, 17, 1, 13);  // systems 1 and 3: different pairs
    pattern.Func(0, 17, 2, 2);
    core->Pages().ArmRowSystemMarks();
    Knit(1);
    Emit();
    EXPECT_EQ(Last().GetWord(compile::CntWord::SystemMarks), 0b1001 | 0b10001);

    Knit(1);
    Emit();
    EXPECT_EQ(Last().GetWord(compile::CntWord::SystemMarks), 0) << "the row placed its marks";

    pattern.Func(0, 17, 1, 12);  // the same pair: the units do not count
    pattern.Func(0, 17, 2, 0);
    core->Pages().ArmRowSystemMarks();
    Knit(1);
    Emit();
    EXPECT_EQ(Last().GetWord(compile::CntWord::SystemMarks), 0b1);
}

TEST_F(PageEmission, ACarrierNamedOutByFunctionLine17IsTakenOutWhenTheSystemCarriesIt) {
    pattern.Func(0, 17, 3, 1);
    pattern.Func(0, 17, 4, 2);
    Knit(1);
    Emit();
    EXPECT_EQ(Last().GetDword(compile::CntWord::CarriersOutDword), 1u);
    EXPECT_EQ(Last().GetDword(compile::CntWord::CarriersInDword), 1u);

    pattern.Func(0, 17, 5, 9);  // not a yarn colour
    Knit(1);
    EXPECT_EQ(CompileFailure([&] { Emit(); }), (Failed{17, {1, 9}}));
}

// The comb stands on row 2, reported as 3. The first attempt puts that row on page 1 and fails
// with nothing emitted.
TEST_F(PageEmission, ACombRowFailsOnAnOddPageAndIsTakenOnAnEvenOne) {
    pattern.Func(2, 17, 7, 1);
    core->CheckEndPoint();
    core->CheckItemOptions();
    ASSERT_EQ(core->State().m_nCombState, 1);
    core->State().SetCurrentRow(2);
    core->Pages().StartNextPage();
    Knit(1);
    EXPECT_EQ(CompileFailure([&] { Emit(2); }), (Failed{55, {3}}));
    EXPECT_TRUE(core->Pages().Emitted().empty());

    // The new core has lost the comb state, so both checks run again. Row 0 now takes page 1,
    // which leaves the even page 2 for the comb row, and there the state goes from 1 to 2.
    Bind();
    core->CheckEndPoint();
    core->CheckItemOptions();
    Knit(1);
    Emit(2);
    EXPECT_EQ(Last().GetWord(compile::CntWord::PackageWords + 1), 1) << "a comb action waits";
    Knit(1);
    Emit(2);
    EXPECT_EQ(core->State().m_nCombState, 2);
    EXPECT_EQ(Last().GetWord(compile::CntWord::PackageWords + 2), 85);
    ExpectEveryPageSummed();
}

TEST_F(PageEmission, ATransferSystemStopsACarrierOnTheSideThePageLeadsTo) {
    std::vector<std::uint8_t> ysy(128, 0);
    ysy[0] = 1;  // carrier 1 parks left
    ysy[1] = 2;
    pattern.set.parts[compile::YsySlot].Alloc(ysy);
    pattern.Knit(0, {1}, 15);
    core->MeasurePattern();
    core->InitYarnTables();
    core->Pages().PatLines() = {{0x11, 0x11, 0x11, 0x11}};
    const auto transferWith = [&](std::uint32_t carriers) {
        Knit(1);
        // Replaces the mask that Knit set, and must come before AssembleRowActions, which works on
        // the page as it stands.
        core->Pages().CurPage().SetYarnMask(1, carriers);
        core->Pages().CurPage().SetActionKind(1, false, 2);
        core->AssembleRowActions(1);
        Emit();
        return Last().GetDword(compile::CntWord::YarnsUsedDword);
    };
    pattern.Func(0, 16, 4, 1);
    pattern.Func(0, 16, 5, 2);
    EXPECT_EQ(transferWith(0b11), 0b01u) << "an odd page leads left";
    EXPECT_EQ(core->Pages().CarrierRecords()[0], (compile::tagCarrierPair{7, 7, 2, 0}))
        << "the carrier rests where it stopped";
    EXPECT_EQ(transferWith(0b11), 0b10u) << "carrier 1 stopped on this row; even pages lead right";

    pattern.Func(1, 16, 4, 9);  // every carrier of the system
    // The last emission had already started a page for row 0, so the page is started again to
    // belong to row 1. Carrier 1 may stop once more on the new row.
    core->State().SetCurrentRow(1);
    core->Pages().StartNextPage();
    EXPECT_EQ(transferWith(0b11), 0b11u);
    ExpectEveryPageSummed();
}

class FourSystemPages : public PageEmission {
protected:
    // The base constructor binds the core, so the number of systems has to be handed to it rather
    // than set afterwards.
    FourSystemPages() : PageEmission(4) {}

    // System s knits PAT line s; the systems' lines after emission.
    std::vector<std::uint16_t> EmittedOrder() {
        // Each system's line number serves as its name, so the result shows which system ended up
        // in each place. Every call emits one page, and the next call therefore runs on the other
        // parity.
        for (int system = 1; system <= 4; ++system) {
            Knit(system, static_cast<std::uint16_t>(system));
        }
        Emit();
        std::vector<std::uint16_t> lines;
        for (int system = 1; system <= 4; ++system) {
            lines.push_back(Last().GetPatLine(system, true));
        }
        return lines;
    }
};

TEST_F(FourSystemPages, AnOddPageRunsItsSystemsInReverseUnlessARowFixesOne) {
    using Order = std::vector<std::uint16_t>;
    EXPECT_EQ(EmittedOrder(), (Order{4, 3, 2, 1}));
    EXPECT_EQ(EmittedOrder(), (Order{1, 2, 3, 4})) << "even page";

    // This is page 3, an odd one. Fixing system 3 turns only the first three systems round and
    // leaves system 4 in its place.
    pattern.Func(0, 15, 7, 3);
    EXPECT_EQ(EmittedOrder(), (Order{3, 2, 1, 4}));
    EXPECT_EQ(Last().GetWord(compile::CntWord::FixedSystem), 3);

    pattern.Func(0, 15, 7, 5);  // no such system: as none
    EXPECT_EQ(EmittedOrder(), (Order{1, 2, 3, 4}));
    EXPECT_EQ(EmittedOrder(), (Order{4, 3, 2, 1}));

    // With three systems the reversal again leaves the fourth place alone, so the order matches
    // the one above; the fixed-system word of 0 shows that the mark was not what caused it.
    pattern.machine.knittingSystems = 3;
    pattern.Func(0, 15, 7, 4);  // more than the machine has: as none
    Bind();
    EXPECT_EQ(EmittedOrder(), (Order{3, 2, 1, 4}));
    EXPECT_EQ(Last().GetWord(compile::CntWord::FixedSystem), 0);
    ExpectEveryPageSummed();
}

TEST_F(FourSystemPages, PackingMovesTheWorkingSystemsTogether) {
    const auto workingSystemAfterEmission = [&](int system) {
        Knit(system, 7);
        Emit();
        for (int s = 1; s <= 4; ++s) {
            if (Last().GetPatLine(s, true) == 7) {
                return s;
            }
        }
        return 0;
    };
    EXPECT_EQ(workingSystemAfterEmission(3), 2) << "an odd page reversed";
    EXPECT_EQ(workingSystemAfterEmission(1), 1);

    pattern.options[compile::OptionCntAlign] = 1;
    Bind();
    // Reversal alone would put system 3 on 2, as the first expectation shows; packing then moves
    // it on to 1.
    EXPECT_EQ(workingSystemAfterEmission(3), 1) << "to the front on odd pages";
    EXPECT_EQ(workingSystemAfterEmission(1), 1);
    pattern.options[compile::OptionCntAlign] = 2;
    Bind();
    EXPECT_EQ(workingSystemAfterEmission(4), 1);
    EXPECT_EQ(workingSystemAfterEmission(1), 4) << "to the back on even pages";
    ExpectEveryPageSummed();
}

TEST_F(FourSystemPages, ASwapTakesTheSystemsRangesInTheScopeGroupAlong) {
    pattern.Func(0, 7, 1, 6);
    Knit(4);
    tagCntDataPage& page = core->Pages().CurPage();
    page.StitchScope().Add(4, 5, 10, 3);
    page.SetSystemAuxG(4, 1);
    page.SetSystemAuxH(4, 20);
    Emit();
    ASSERT_EQ(core->Pages().ScopeGroups().size(), 1u);
    EXPECT_EQ(Last().GetWord(compile::CntWord::ScopeGroup), 1);
    const compile::tagStitchScopeBlock& group = core->Pages().ScopeGroups()[0];
    EXPECT_EQ(group.GetNth(1, 0), (compile::tagStitchScope{1, 1, 10, 3}))
        << "a narrow gap joins the range; system 4 runs first on an odd page";
    EXPECT_EQ(group.GetNth(1, 1), (compile::tagStitchScope{1, 11, 20, 6}));
    EXPECT_EQ(group.CountKey(4), 0u);
    EXPECT_EQ(Last().GetDensityNo(1, true), 3);
    EXPECT_EQ(Last().GetDensityNo(1, false), 3);
}

// The front bed works needles 3 to 6 and the back bed needle 9, so the carrier's span runs from 3
// to 9 across both beds. Of carriers 1 and 2 on the mask, only the second lacks entries and gets a
// pair.
TEST_F(PageEmission, CarriersWithoutNeedlePositionsGetTheirSpanOnACarrierModePage) {
    pattern.options[compile::OptionCompileFinal] = 1;
    pattern.Knit(0, {1}, 15);
    core->MeasurePattern();
    // PAT line 1: code 1 at needles 3 to 6; line 2: code 2 at needle 9.
    core->Pages().PatLines() = {{0x00, 0x01, 0x11, 0x10, 0x00, 0x00},
                                {0x00, 0x00, 0x00, 0x00, 0x02, 0x00}};
    const auto fill = [&](std::size_t usedEntries) {
        tagCntDataPage& page = core->Pages().CurPage();
        page.SetWord(compile::CntWord::TickFlag, 2);
        page.SetPatLine(1, true, 1);
        page.SetSelectWord(1, true, 1, 0x0002);
        page.SetPatLine(1, false, 2);
        page.SetSelectWord(1, false, 0, 0x0004);
        page.SetYarnMask(1, 0b11);
        for (std::size_t i = 0; i < usedEntries; ++i) {
            page.SetTick(compile::TickTable::First, i, {0x8000, static_cast<std::uint16_t>(i)});
        }
        // A full list of 20 entries has no room for an end mark.
        if (usedEntries < 20) {
            page.SetTick(compile::TickTable::First, usedEntries, {0x5555, 0x5555});
        }
    };
    using compile::TickTable;
    using Tick = compile::tagIntarsiaTick;
    // Entries 0 and 1 are taken and the end mark stands at 2. The new pair overwrites it, so the
    // mark must be set again behind the pair, at 4.
    fill(2);  // carrier 1 has its entries
    Emit();
    EXPECT_EQ(Last().GetTick(TickTable::First, 2), (Tick{0xC001, 3})) << "odd page: left first";
    EXPECT_EQ(Last().GetTick(TickTable::First, 3), (Tick{0x8001, 9}));
    EXPECT_TRUE(Last().GetTick(TickTable::First, 4).IsEndMark());
    EXPECT_TRUE(Last().GetTick(TickTable::First, 5).IsUnused()) << "carrier 1 had its pair";

    fill(20);  // the first list is full
    Emit();
    EXPECT_EQ(Last().GetTick(TickTable::Second, 0), (Tick{0xC001, 9})) << "even page: right first";
    EXPECT_EQ(Last().GetTick(TickTable::Second, 1), (Tick{0x8001, 3}));
    EXPECT_TRUE(Last().GetTick(TickTable::Second, 2).IsUnused()) << "into unused entries";
    ExpectEveryPageSummed();
}

// A racking amount and the one stored for it. An expected 0 can also be a true result, as for
// amount 0, so the test decides by the amount whether a refusal is due.
struct DoubledCase {
    const char* name;
    std::uint16_t amount;
    std::uint16_t stored;  // 0: refused
};

TEST_F(PageEmission, NeedlesCountedDoubleDoubleTheRackingUpTo8) {
    pattern.options[compile::OptionField20] = 1;
    pattern.machine.knittingSystems = 3;
    const DoubledCase cases[] = {
        {.name = "8 stores 16", .amount = 8, .stored = 16},
        {.name = "0 stays", .amount = 0, .stored = 0},
        {.name = "9 is refused", .amount = 9, .stored = 0},
    };
    for (const DoubledCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bind();
        tagCntDataPage page;
        page.SetWord(RackingAmount, c.amount);
        page.SetSourceRow(1, 4, true);
        page.SetSourceRow(2, 6, true);
        // The failure for amount 9 names row 7, which is system 2's row 6 counted from 1; row 9 of
        // this last system does not appear.
        page.SetSourceRow(3, 9, true);  // the last system is not named
        if (c.amount > 8) {
            EXPECT_EQ(
                CompileFailure([&] { core->Pages().CheckPackageRockingNeedle(page, 0, 0, 0); }),
                (Failed{41, {7}}));
            EXPECT_TRUE(core->Pages().Emitted().empty());
            continue;
        }
        core->Pages().CheckPackageRockingNeedle(page, 0, 0, 0);
        ASSERT_EQ(core->Pages().Emitted().size(), 1u);
        EXPECT_EQ(Last().GetWord(RackingAmount), c.stored);
        ExpectEveryPageSummed();
    }
}

// The end mark closes only its own list: entry 3 of the first list keeps 12, while the second list
// is still doubled from 30 to 60. Entry 1 is passed over because it is unused, without ending the
// walk.
TEST_F(PageEmission, NeedlePositionsOfACarrierModePageAreDoubledUpToTheEndMark) {
    pattern.options[compile::OptionField20] = 1;
    Bind();
    tagCntDataPage page;
    page.SetWord(compile::CntWord::TickFlag, 2);
    page.SetTick(compile::TickTable::First, 0, {0xC000, 10});
    page.SetTick(compile::TickTable::First, 1, {0x0000, 11});  // not used
    page.SetTick(compile::TickTable::First, 2, {0x5555, 0x5555});
    page.SetTick(compile::TickTable::First, 3, {0x8000, 12});  // behind the end
    page.SetTick(compile::TickTable::Second, 0, {0x8001, 30});
    core->Pages().CheckPackageRockingNeedle(page, 1, 2, 3);
    EXPECT_EQ(Last().GetTick(compile::TickTable::First, 0).Needle, 20);
    EXPECT_EQ(Last().GetTick(compile::TickTable::First, 1).Needle, 11);
    EXPECT_EQ(Last().GetTick(compile::TickTable::First, 3).Needle, 12);
    EXPECT_EQ(Last().GetTick(compile::TickTable::Second, 0).Needle, 60);
    EXPECT_EQ(Last().GetWord(compile::CntWord::PackageWords + 2), 3) << "sub-program marks";
    ExpectEveryPageSummed();
}

// Empty pages are enough to use up the numbers. After 65535 of them the next call must fail and
// add nothing, since a sixteen-bit number would wrap to 0.
TEST_F(PageEmission, ThePageCounterStopsAtItsLimitInsteadOfWrapping) {
    for (std::size_t page = 0; page < 0xFFFF; ++page) {
        core->EmitPage(false);
    }
    EXPECT_EQ(CompileFailure([&] { core->EmitPage(false); }), (Failed{1, {65535}}));
    EXPECT_EQ(core->Pages().Emitted().size(), 0xFFFFu);
}

// Colour and carrier number are not always equal: 11 stands for carrier 9, while 10 is no yarn
// colour and fails with the row counted from 1.
TEST_F(PageEmission, AYarnColourGivesItsCarrier) {
    EXPECT_EQ(core->Yarns().GetColorYarnNo(0), 0);
    EXPECT_EQ(core->Yarns().GetColorYarnNo(8), 8);
    EXPECT_EQ(core->Yarns().GetColorYarnNo(11), 9);
    core->State().SetCurrentRow(4);
    EXPECT_EQ(CompileFailure([&] { core->Yarns().GetColorYarnNo(10); }), (Failed{17, {5, 10}}));
}

// Ranges as given, the page's parity, and the ranges expected after fitting.
struct ScopeFitCase {
    const char* name;
    std::vector<compile::tagScopeRange> ranges;
    bool evenPage = false;
    std::vector<compile::tagScopeRange> fitted;
};

// Span 1 to 40, default density 7, gaps wider than 3 needles count.
TEST(StitchScopeFit, EveryNeedleOfTheSpanGetsADensity) {
    using R = compile::tagScopeRange;
    // The fitted ranges cover 1 to 40 without a hole or an overlap. In the second case the gaps 1
    // to 10 and 21 to 40 become ranges of their own at density 7; in the fourth, needles 11 and 12
    // are too few for that and go to a neighbour, which the parity picks.
    const ScopeFitCase cases[] = {
        {.name = "a wide gap before a default range pulls it back",
         .ranges = {{11, 20, 7}},
         .fitted = {{1, 40, 7}}},
        {.name = "a wide gap before another density is a default range",
         .ranges = {{11, 20, 3}},
         .fitted = {{1, 10, 7}, {11, 20, 3}, {21, 40, 7}}},
        {.name = "a wide gap after a default range extends it",
         .ranges = {{1, 5, 7}, {20, 40, 3}},
         .fitted = {{1, 19, 7}, {20, 40, 3}}},
        {.name = "a narrow gap goes to the range behind on odd pages",
         .ranges = {{1, 10, 3}, {13, 40, 4}},
         .fitted = {{1, 12, 3}, {13, 40, 4}}},
        {.name = "and to the range after on even pages",
         .ranges = {{1, 10, 3}, {13, 40, 4}},
         .evenPage = true,
         .fitted = {{1, 10, 3}, {11, 40, 4}}},
        {.name = "a tail of another density is a default range",
         .ranges = {{1, 30, 3}},
         .fitted = {{1, 30, 3}, {31, 40, 7}}},
    };
    for (const ScopeFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compile::FitScopeRanges(c.ranges, 1, 40, 7, 3, c.evenPage), c.fitted);
    }
    // A last needle below the first means there is no span to fill, and the ranges come back
    // unchanged.
    EXPECT_EQ(compile::FitScopeRanges({R{5, 9, 3}}, 0, -1, 7, 3, false),
              (std::vector<R>{{5, 9, 3}}))
        << "no span";
}

}  // namespace
