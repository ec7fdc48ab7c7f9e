/*
 * Checks the step that turns the colours of a row into a coded PAT line and sends it on to
 * stitches and moves, together with the special colour pass that runs before it. The engine sets
 * up a row with yarn 1, and Run calls GenerateStitchPass with switches for the stitch half and the
 * move half. Most tests read the result as text with one character per needle, where a to f are
 * codes 10 to 15 and a dot is no code. The last test chains both passes and compares complete page
 * dumps.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::Front;

using compile::tagCntDataPage;
using compiletest::CompileFailure;
using compiletest::DumpPage;

using compiletest::KnitWidth;
constexpr std::uint32_t StitchPassDispatchRow = 2;

// A core compiling row 2 of a plain row knitted with yarn 1, which parks on
// the left; `splitMode` is the row's function line 22 item 1 and
// `noStitchForAmounts` its line 3 item 1.
class StitchPassDispatchStitchEngine : public compiletest::KnitRowCore {
public:
    explicit StitchPassDispatchStitchEngine(int systems, std::uint8_t splitMode = 0,
                                            std::uint8_t noStitchForAmounts = 0)
        : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        // The function lines are written before StartAt, and the yarn pairs are read after it,
        // because the pairs in use are taken over from those of the started row.
        Func(StitchPassDispatchRow, 22, 1, splitMode);
        Func(StitchPassDispatchRow, 3, 1, noStitchForAmounts);
        Func(StitchPassDispatchRow, 15, 1, 1);
        StartAt(StitchPassDispatchRow);
        core->Planner().SetRowWeaveMode();
        core->Yarns().SetYarnPairs(core->Yarns().GetRowYarnPairA(),
                                   core->Yarns().GetRowYarnPairB());
        // Yarn sides are indexed from 0, so entry 0 is yarn 1; the value 1 is the left side.
        core->Yarns().YarnSides()[0] = 1;
    }

    void Run(const std::vector<std::uint8_t>& colours, bool runStitch = true, bool runMoves = true,
             bool* deferred = nullptr) {
        // The first argument is the colours before preparation and the second the colours to knit.
        // Run passes the same vector for both, so a test in which they differ has to call the core
        // itself.
        EXPECT_TRUE(core->Stitching().GenerateStitchPass(colours, colours, deferred, nullptr, 0, 0,
                                                         0, runStitch, runMoves));
    }

    // The last PAT line as plan text, '.' for no code.
    std::string LastLine() const {
        // Needs at least one PAT line. Tests that may end without one look at the size of PatLines
        // instead.
        return compiletest::PlanText(core->Pages().PatLines().back(), KnitWidth);
    }

    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

private:
    int m_systems;
};

// Codes 4 to 10 are handed out freely, then 13 and 14 serve as reserves. In the first case colour
// 5 gets 4 and colour 21 gets 5, although 21 stands further left. In the deferred case colour 17
// has used up code 6 before it leaves the line, so the text jumps from 5 to 7.
TEST(StitchPass, ColoursAreNumberedInTwoStages) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> colours;
        const char* line;
        bool deferred;
    } cases[] = {
        {"fixed codes; colours below 18 before the others",
         {1, 21, 21, 5, 1},
         "15541.......",
         false},
        {"seven free codes, then 13", {8, 9, 10, 15, 17, 78, 79, 70}, "456789ad....", false},
        {"and 14 for a colour with a back stitch",
         {8, 9, 10, 15, 17, 78, 79, 70, 90},
         "456789ade...",
         false},
        {"colours that act alike share 13",
         {9, 10, 17, 70, 78, 79, 90, 8, 15},
         "456789add...",
         false},
        {"an amount defers the moves, and yarnless colours leave the line",
         {9, 10, 17, 70, 78, 79, 90, 8, 15, 41},
         "45.789ad.e..",
         true},
        {"the knit-mark colours", {16, 242, 255, 3, 2}, "ff.32.......", false},
    };
    for (const auto& c : cases) {
        StitchPassDispatchStitchEngine engine(2);
        std::vector<std::uint8_t> colours = c.colours;
        // Pads with colour 0 to the full width, as the pass needs one colour per needle.
        colours.resize(KnitWidth, 0);
        // Starts as the opposite of the expected value, so the check passes only if the call
        // writes the flag.
        bool deferred = !c.deferred;
        engine.Run(colours, true, true, &deferred);
        EXPECT_EQ(engine.LastLine(), c.line) << c.name;
        EXPECT_EQ(deferred, c.deferred) << c.name;
    }
}

TEST(StitchPass, AColourOnTheMovingBoneRunTakesACodeOfItsOwn) {
    // Before preparation, needles 1 and 2 cross (29 over 18); the right run
    // moves, so needle 2 belongs to needle group 1, numbered after group 0.
    StitchPassDispatchStitchEngine engine(2);
    const std::vector<std::uint8_t> before = engine.Pass({0, 29, 18});
    const std::vector<std::uint8_t> colours = engine.Pass({1, 1, 1, 1, 5, 5});
    engine.core->Stitching().GenerateStitchPass(before, colours, nullptr, nullptr, 0, 0, 0, true,
                                                false);
    // Colour 1 normally has the fixed code 1. Needle 2 is in the other group and gets 5, the next
    // free code after the 4 that colour 5 took in group 0.
    EXPECT_EQ(engine.LastLine(), "115144......");
}

// Colours 4 to 10 use up the seven free codes, 11 takes 13, and 15 finds none left that it could
// share. The pass must fail instead of giving both colours code 13, since one code stands for one
// action.
TEST(StitchPass, ColoursThatActDifferentlyNeverShareACode) {
    // 11 (a front cam) takes 13 when the free codes have run out; 15 (a
    // yarnless knit) would take it too.
    StitchPassDispatchStitchEngine engine(2);
    const auto failure = CompileFailure([&] {
        engine.Run(engine.Pass({4, 5, 6, 7, 8, 9, 10, 11, 15}));
    });
    EXPECT_EQ(failure.first, 49u);
    // The message counts rows from 1, so row 2 is reported as 3.
    EXPECT_EQ(failure.second,
              (std::vector<compile::MessageArgument>{int(StitchPassDispatchRow + 1)}));
}

// The two needles of colour 41 cause the deferral. The page must then show no trace of a move: no
// follow-up code, and action kind 2 on neither bed of either system.
TEST(StitchPass, DeferredMovesLeaveTheMovesToTheCaller) {
    StitchPassDispatchStitchEngine engine(2);
    bool deferred = false;
    engine.Run(engine.Pass({9, 10, 17, 70, 78, 79, 90, 8, 41, 41}), true, true, &deferred);
    // Stops here if nothing was deferred, because the checks below would have no meaning.
    ASSERT_TRUE(deferred);
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.Page().GetWord(compile::CntWord::FollowUpCode), 0);
    for (int system = 1; system <= 2; ++system) {
        EXPECT_NE(engine.Page().GetActionKind(system, Front), 2);
        EXPECT_NE(engine.Page().GetActionKind(system, Back), 2);
    }
}

TEST(StitchPass, AnEmptyPassRecordsItsLineOnTheFirstFreeSystem) {
    StitchPassDispatchStitchEngine engine(2);
    engine.Page().SetPatLine(1, Front, 9);
    engine.Run(engine.Colours(0));
    ASSERT_EQ(engine.core->Pages().PatLines().size(), 1u);
    EXPECT_EQ(engine.LastLine(), "............");
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.Page().GetPatLine(2, Front), 1);
    EXPECT_EQ(engine.Page().GetPatLine(2, Back), 1);
    EXPECT_EQ(engine.Page().GetRowNo(2, true), StitchPassDispatchRow);
    EXPECT_TRUE(engine.Page().IsSystemSelectEmpty(2));
    EXPECT_EQ(engine.core->Yarns().YarnSides()[0], 1) << "no yarn moves";
}

// Unlike a pass of colour 0, which records its line, these colours yield no code and leave neither
// a PAT line nor a change on the page.
TEST(StitchPass, APassWithoutCodesGeneratesNothing) {
    StitchPassDispatchStitchEngine engine(2);
    const tagCntDataPage before = engine.Page();
    engine.Run(engine.Pass({100, 255, 110}));
    EXPECT_TRUE(engine.core->Pages().PatLines().empty());
    EXPECT_EQ(engine.Page(), before) << engine.Dump();
}

// Colour 21 has code 4 on the line in both runs. With the function line set, only the selection
// leaves it out, so Bit(4) is missing while the text is the same.
TEST(StitchPass, NeedlesWithAnAmountCanBeLeftOutOfTheStitches) {
    // Colour 21 knits the front and moves by amount 13.
    for (const int noStitch : {0, 1}) {
        StitchPassDispatchStitchEngine engine(2, 0, static_cast<std::uint8_t>(noStitch));
        // Moves are switched off, so the selector word shows the stitches alone.
        engine.Run(engine.Pass({1, 0, 21}), true, false);
        EXPECT_EQ(engine.LastLine(), "1.4.........") << "the line keeps every needle";
        const std::uint16_t stitches = noStitch == 1 ? Bit(1) : Bit(1) | Bit(4);
        EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), stitches) << engine.Dump();
    }
}

// Runs the move half by itself. If the stitches cover every needle, no line is added; if needles
// with an amount were left out, the moves need one of their own.
TEST(StitchPass, MovesAloneAddALineOnlyWhenTheStitchesLeftNeedlesOut) {
    for (const int noStitch : {0, 1}) {
        StitchPassDispatchStitchEngine engine(2, 0, static_cast<std::uint8_t>(noStitch));
        engine.Run(engine.Pass({1, 0, 21}), false, true);
        EXPECT_EQ(engine.core->Pages().PatLines().size(), noStitch == 1 ? 1u : 0u);
    }
}

// With split mode 1, neighbours in a run get alternating codes, counted from the end the move
// starts at. Four needles of colour 61 give 5454 because the rightmost gets the first code, while
// colour 71 gives 4545. In 4576 colour 244 takes 4 and 5, so colour 61 continues with 6 on its
// right needle and 7 on the left.
TEST(StitchPass, TheSplitFormNumbersNeighboursApart) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> colours;
        const char* line;
    } cases[] = {
        {"a run moving to lower needles alternates from its right end",
         {0, 0, 61, 61, 61, 61},
         "..5454......"},
        {"a run moving to higher needles alternates from its left end",
         {0, 0, 71, 71, 71, 71},
         "..4545......"},
        {"a colour below 18 keeps one code on both parities", {5, 5, 61, 61}, "4465........"},
        {"other colours take a code per parity", {244, 244, 61, 61}, "4576........"},
    };
    for (const auto& c : cases) {
        StitchPassDispatchStitchEngine engine(2, 1);
        std::vector<std::uint8_t> colours = c.colours;
        colours.resize(KnitWidth, 0);
        engine.Run(colours, true, false);
        EXPECT_EQ(engine.LastLine(), c.line) << c.name;
    }
}

TEST(SpecialColorPass, TakesTheSpecialColoursOutAndKnitsThemFirst) {
    StitchPassDispatchStitchEngine engine(2);
    // The planner's colours and the copy held for the stitches start out equal. The special pass
    // removes its colours from the planner's vector, which is what the test compares.
    engine.core->Planner().PassColors() = engine.Pass({15, 17, 249, 250, 251, 188, 1});
    engine.core->Stitching().PassColorsCopy() = engine.core->Planner().PassColors();
    // Each needle starts at 3, which reads as two bits. Colour 15 leaves 2, colour 17 leaves 1 and
    // colour 249 leaves 0, while 188 is taken out of the pass with its flag still at 3.
    engine.core->Stitching().NeedleFlags().assign(KnitWidth, 3);

    EXPECT_FALSE(engine.core->Stitching().GenerateSpecialColorPass()) << "colour 1 is left";
    EXPECT_EQ(engine.core->Planner().PassColors(), engine.Pass({0, 0, 0, 0, 0, 0, 1}));
    const std::vector<std::uint8_t> loops{2, 1, 0, 2, 1, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(engine.core->Stitching().NeedleFlags(), loops);
    ASSERT_EQ(engine.core->Pages().PatLines().size(), 1u);
    EXPECT_EQ(engine.LastLine(), "459678......");
}

// True means that nothing is left to knit, so the caller can skip the rest of the pass. False
// covers two situations: ordinary colours remain after the special ones, or there were no special
// ones and no line was added.
TEST(SpecialColorPass, APassOfOnlySpecialColoursIsDone) {
    StitchPassDispatchStitchEngine engine(1);
    engine.core->Planner().PassColors() = engine.Pass({0, 15, 15, 190});
    engine.core->Stitching().PassColorsCopy() = engine.core->Planner().PassColors();
    EXPECT_TRUE(engine.core->Stitching().GenerateSpecialColorPass());
    EXPECT_EQ(engine.core->Pages().PatLines().size(), 1u);

    engine.core->Planner().PassColors() = engine.Pass({1, 2});
    EXPECT_FALSE(engine.core->Stitching().GenerateSpecialColorPass());
    EXPECT_EQ(engine.core->Pages().PatLines().size(), 1u) << "nothing special: no pass";
}

// A row as the compile driver knits it: the special colours first, then the
// rest of the pass. Needles: knit (colour 1), tuck (colour 4, front cam 1),
// a knit that then moves to the back bed racked by amount 13 (colour 21),
// and colour 15, a knit without yarn.
TEST(StitchPassRow, KnitTuckARackedTransferAndColour15) {
    StitchPassDispatchStitchEngine engine(2);
    compile::CCompileCore& core = *engine.core;
    const std::vector<std::uint8_t> row = engine.Pass({1, 1, 4, 4, 1, 21, 1, 15, 15, 1});
    core.Planner().PassColors() = row;
    core.Stitching().PassColorsCopy() = row;
    core.Stitching().NeedleFlags().assign(KnitWidth, 3);

    // False is required to go on, as the ordinary colours still have to be knitted by the next
    // call.
    ASSERT_FALSE(core.Stitching().GenerateSpecialColorPass());
    bool deferred = true;
    EXPECT_TRUE(core.Stitching().GenerateStitchPass(core.Stitching().PassColorsCopy(),
                                                    core.Planner().PassColors(), &deferred, nullptr,
                                                    0, 0, 0, true, true));
    EXPECT_FALSE(deferred);

    // One line from the special pass and one from the rest. In the second, the needles of colour
    // 15 are dots because they have been knitted already.
    ASSERT_EQ(core.Pages().PatLines().size(), 2u);
    EXPECT_EQ(engine.LastLine(), "1144151..1..");
    std::string pages;
    // Emitted pages come first and the current page last, which is the order in which they are
    // knitted.
    for (const tagCntDataPage& page : core.Pages().Emitted()) {
        pages += DumpPage(page, 2) + "\n";
    }
    pages += engine.Dump();
    EXPECT_EQ(pages, R"((hex) follow-up 0
1: row 2 held 2 yarns 1 auxA 0 auxB 0 | F line 2 kind 1 cam 1 sel 22/10 | B line 2 kind 0 cam 0 sel 0/0
2: row 2 held 2 yarns 0 auxA 0 auxB 0 | F line 1 kind 1 cam 0 sel 10/0 | B line 1 kind 0 cam 0 sel 0/0
(hex) follow-up d
1: row 2 held 2 yarns 0 auxA d auxB 0 | F line 2 kind 2 cam 0 sel 20/0 | B line 2 kind 0 cam 0 sel 0/0
2: row 2 held 2 yarns 0 auxA 0 auxB 0 | F line 0 kind 0 cam 0 sel 0/0 | B line 0 kind 0 cam 0 sel 0/0)");
}

}  // namespace
