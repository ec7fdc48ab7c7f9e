/*
 * Runs the column 0, 3 and 7 passes of the stitch generator on small hand-written rows and
 * compares the needle codes and page words they leave. Each test builds an engine, which sets the
 * row's function values and planner state, then hands a pass one colour per needle. Results are
 * read back as PAT lines, one character a needle, and as select words, which say by code what a
 * system takes on each bed. Tests about colour 199 first knit loops and set the next row's
 * colours, since its outcome depends on both.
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
// Counted from 0, so messages name it as row 3. The row after it must exist too, because the tests
// of colour 199 set function values there.
constexpr std::uint32_t ColumnPassesRow = 2;

// A core compiling row 2 of a plain row, whose function line 22 item 1 is
// `splitMode`.
class ColumnEngine : public compiletest::KnitRowCore {
public:
    // Two systems are the default because a split pass puts its halves on separate systems. A
    // split mode of 0 leaves neighbouring needles of one colour on one code.
    explicit ColumnEngine(std::uint8_t splitMode = 0, int systems = 2)
        : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        // The function values must be in place before SetRowWeaveMode, which settles the row's
        // split mode from them; a mode set afterwards would need that call again.
        Func(ColumnPassesRow, 22, 1, splitMode);
        Func(ColumnPassesRow, 15, 1, 1);
        StartAt(ColumnPassesRow);
        core->Planner().SetRowWeaveMode();
        core->Yarns().SetYarnPairs(core->Yarns().GetRowYarnPairA(),
                                   core->Yarns().GetRowYarnPairB());
        core->Yarns().YarnSides()[0] = 1;
    }

    // Every PAT line after the loops knitted, as text, '.' for no code.
    std::vector<std::string> Lines() const {
        // Starts past the lines KnitLoops counted, so a test sees just what its own pass appended.
        // Each code becomes one hex digit, which keeps a line one character per needle: code 10
        // reads as 'a' and 13 as 'd'. The lookup relies on codes staying below 16.
        std::vector<std::string> lines;
        const auto& all = core->Pages().PatLines();
        for (std::size_t index = m_loopLines; index < all.size(); ++index) {
            const compile::PatLine& line = all[index];
            std::string text;
            for (std::size_t needle = 0; needle < KnitWidth; ++needle) {
                const std::uint8_t code = compile::GetNeedleCode(line, needle);
                text += code == 0 ? '.' : "0123456789abcdef"[code];
            }
            lines.push_back(text);
        }
        return lines;
    }

    // Knits `colours` with yarn 1 on a page of their own, for the loops of
    // the needles: colour 1 on the front, 2 on the back.
    void KnitLoops(const std::vector<std::uint8_t>& colours) {
        core->Stitching().GenerateStitchPass(colours, colours, nullptr, nullptr, 0, 0, 0, true,
                                             false);
        // Closes the loops' page so that the pass under test does not share it. The lines are
        // counted after this call, so whatever knitting and emitting appended is left out of
        // Lines().
        core->EmitPage(false);
        m_loopLines = core->Pages().PatLines().size();
    }

    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

private:
    int m_systems;
    // Stays 0 in tests that knit no loops, where Lines() then returns the whole list.
    std::size_t m_loopLines = 0;
};

using ColumnPassesLines = std::vector<std::string>;

TEST(ColumnPasses, APassWithoutItsColoursAppendsNothing) {
    ColumnEngine engine;
    // Must be a copy, not a reference: the passes work on the current page, and a reference would
    // compare that page with itself.
    const tagCntDataPage before = engine.Page();
    const std::vector<std::uint8_t> plain = engine.Pass({1, 2, 3, 15, 16, 5});
    engine.core->Stitching().GenerateColumn0Pass(plain);
    engine.core->Stitching().GenerateColumn3Pass(plain, plain);
    engine.core->Stitching().GenerateColumn7Pass(plain);
    EXPECT_TRUE(engine.core->Pages().PatLines().empty());
    EXPECT_EQ(engine.Page(), before) << engine.Dump();
}

// Colours 78 and 90 transfer on the front bed, 70 and 79 on the back.
TEST(Column0Pass, EachColourTakesACodeInTheOrderItFirstAppears) {
    ColumnEngine engine;
    // Codes count up from 4 by first appearance: 78 takes 4, 70 takes 5, the second 78 reuses 4,
    // 90 takes 6 and 79 takes 7. The front bed therefore selects codes 4 and 6, the back bed 5 and
    // 7.
    engine.core->Stitching().GenerateColumn0Pass(engine.Pass({0, 78, 70, 78, 90, 79}));
    EXPECT_EQ(engine.Lines(), ColumnPassesLines{".45467......"});
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(4) | Bit(6));
    EXPECT_EQ(engine.Page().GetSelectWord(1, Back, 1), Bit(5) | Bit(7));
    EXPECT_EQ(engine.Page().GetActionKind(1, Front), 2);
}

// In a split, the even needles are numbered before the odd ones. For 78 78 70 70, needles 0 and 2
// take 4 and 5, then needles 1 and 3 take 6 and 7, giving 4657. Modes 0 and 3 number by colour
// alone, giving 4455.
TEST(Column0Pass, NeighboursSplitOnlyInSplitModes1And2) {
    const struct {
        std::uint8_t splitMode;
        const char* line;
    } cases[] = {
        {0, "4455........"}, {1, "4657........"}, {2, "4657........"}, {3, "4455........"}};
    for (const auto& c : cases) {
        ColumnEngine engine(c.splitMode);
        engine.core->Stitching().GenerateColumn0Pass(engine.Pass({78, 78, 70, 70}));
        EXPECT_EQ(engine.Lines(), ColumnPassesLines{c.line}) << "split mode " << int(c.splitMode);
    }
}

TEST(Column0Pass, TheSplitHalvesGoOnTwoSystems) {
    ColumnEngine engine(1);
    engine.core->Stitching().GenerateColumn0Pass(engine.Pass({78, 78}));
    SCOPED_TRACE(engine.Dump());
    // The union shows that both codes are selected, and the two checks below that each system has
    // a share. Which half goes on which system is left open.
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1) | engine.Page().GetSelectWord(2, Front, 1),
              Bit(4) | Bit(5));
    EXPECT_NE(engine.Page().GetSelectWord(1, Front, 1), 0);
    EXPECT_NE(engine.Page().GetSelectWord(2, Front, 1), 0);
}

// The six colours of column 0 on the even needles use codes 4 to 9; the
// first odd colour takes 10, a second would take 15, which selects nothing.
TEST(Column0Pass, ASplitThatRunsOutOfCodesStopsTheCompile) {
    ColumnEngine engine(1);
    // Needle 1 is the single odd needle in use, so its 78 takes code 10 while the 78 on needle 2
    // keeps 5. The failing row differs just in needle 3, where 70 becomes a second odd colour.
    engine.core->Stitching().GenerateColumn0Pass(
        engine.Pass({70, 78, 78, 0, 79, 0, 90, 0, 100, 0, 110, 0}));
    EXPECT_EQ(engine.Lines(), ColumnPassesLines{"4a5.6.7.8.9."});

    ColumnEngine tooMany(1);
    const auto failure = CompileFailure([&] {
        tooMany.core->Stitching().GenerateColumn0Pass(
            tooMany.Pass({70, 78, 78, 70, 79, 0, 90, 0, 100, 0, 110, 0}));
    });
    EXPECT_EQ(failure.first, 52u);
    // The message argument is the row counted from 1, so row 2 is reported as 3.
    EXPECT_EQ(failure.second, (std::vector<compile::MessageArgument>{int(ColumnPassesRow + 1)}));
    // The compile stops before a line is appended, so no half-coded line is left behind.
    EXPECT_TRUE(tooMany.core->Pages().PatLines().empty());
}

TEST(AutoTransferColor, FollowsTheLoopAndTheNextRow) {
    // Loops: front on needles 0 to 3, back on 4 to 7, none on 8 to 11.
    ColumnEngine engine;
    engine.KnitLoops(engine.Pass({1, 1, 1, 1, 2, 2, 2, 2}));
    // The expected colours rest on where the loops lie, so a wrong loop setup ends the test here
    // instead of showing up as a wrong colour below.
    ASSERT_NE(engine.core->Pages().FrontNeedleTable().State(0), 0);
    ASSERT_NE(engine.core->Pages().BackNeedleTable().State(4), 0);
    ASSERT_EQ(engine.core->Pages().FrontNeedleTable().State(4), 0);
    // Next row: back (2), front (1), a back move by amount 14 (41), front.
    engine.core->Stitching().NextRowColors() = engine.Pass({2, 1, 41, 0, 1, 2, 41, 0, 2, 1});

    std::vector<std::uint8_t> colours(KnitWidth, 199);
    // A column 0 colour has to be in the pass, or the 199s would stay as they are; the next test
    // covers that case.
    colours[11] = 78;
    engine.core->Stitching().ResolveAutoTransferColors(colours);
    // A front loop whose next stitch is on the back becomes 100 (needles 0 and 2), a back loop
    // whose next stitch is on the front becomes 110 (needle 4). 199 stays where the bed already
    // fits (1, 5, 6), the next row has no colour (3, 7) or the needle holds no loop (8 to 10).
    EXPECT_EQ(colours, engine.Pass({100, 199, 100, 199, 110, 199, 199, 199, 199, 199, 199, 78}));
}

TEST(AutoTransferColor, IsLeftAloneWhereNothingAsksForIt) {
    ColumnEngine engine;
    engine.KnitLoops(engine.Pass({1}));
    // Needle 0 has a front loop and knits on the back next, so it would become 100 if nothing held
    // it back. Both halves of the test use this state.
    engine.core->Stitching().NextRowColors() = engine.Pass({2});
    std::vector<std::uint8_t> alone = engine.Pass({199});
    engine.core->Stitching().ResolveAutoTransferColors(alone);
    EXPECT_EQ(alone, engine.Pass({199})) << "no colour of column 0 in the pass";
    engine.core->Stitching().GenerateColumn0Pass(alone);
    EXPECT_TRUE(engine.Lines().empty());

    engine.Func(ColumnPassesRow, 4, 1, 1);
    // The 78 supplies the column 0 colour that was lacking above, which leaves the function value
    // as the reason 199 stays.
    std::vector<std::uint8_t> held = engine.Pass({199, 78});
    engine.core->Stitching().ResolveAutoTransferColors(held);
    EXPECT_EQ(held, engine.Pass({199, 78})) << "function line 4 item 1";
}

TEST(AutoTransferColor, ARackingNextRowKnitsNothingUnderLine3Item1) {
    for (const std::uint8_t noStitch : {std::uint8_t{0}, std::uint8_t{1}}) {
        ColumnEngine engine;
        engine.Func(ColumnPassesRow + 1, 3, 1, noStitch);
        // Runs again because the constructor called it before the next row's value was set.
        engine.core->Planner().SetRowWeaveMode();
        engine.KnitLoops(engine.Pass({2}));
        engine.core->Stitching().NextRowColors() = engine.Pass({21});  // a front knit racking by 13
        std::vector<std::uint8_t> colours = engine.Pass({199, 78});
        engine.core->Stitching().ResolveAutoTransferColors(colours);
        // The loop is on the back and colour 21 knits on the front, so 199 turns into 110. With
        // the item set to 1, the next row's racking knit counts as no stitch and there is no
        // reason to transfer.
        EXPECT_EQ(colours[0], noStitch == 1 ? 199 : 110)
            << "next row line 3 item 1 " << int(noStitch);
    }
}

TEST(AutoTransferColor, BecomesATransferOfTheColumn0Pass) {
    ColumnEngine engine;
    engine.KnitLoops(engine.Pass({1, 1}));
    engine.core->Stitching().NextRowColors() = engine.Pass({2, 2});
    // The pass resolves 199 itself: needle 0 turns into 100 and takes code 4 on the front bed,
    // while 70 takes code 5.
    engine.core->Stitching().GenerateColumn0Pass(engine.Pass({199, 70, 199}));
    EXPECT_EQ(engine.Lines(), ColumnPassesLines{"45.........."}) << "199 on needle 2 holds no loop";
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(4)) << engine.Dump();
}

// Colours 20 and 50 move on the front bed without racking, 30, 40, 69 and
// 80 on the back; 60 and 68 on the front.
TEST(Column3Pass, BedMovesTakeCodes4To10Then13Or14) {
    // Seven colours fill codes 4 to 10 in order of appearance. An eighth takes a code by its bed:
    // 80, on the back, gets 14 in the second case, and 20, on the front, gets 13 in the third.
    const struct {
        std::vector<std::uint8_t> colours;
        const char* line;
    } cases[] = {
        {{20, 20, 30, 40}, "4456........"},
        {{20, 30, 40, 50, 60, 68, 69, 80, 80}, "456789aee..."},
        {{30, 40, 50, 60, 68, 69, 80, 20, 20}, "456789add..."},
    };
    for (const auto& c : cases) {
        ColumnEngine engine;
        std::vector<std::uint8_t> colours = c.colours;
        colours.resize(KnitWidth, 0);
        engine.core->Stitching().GenerateColumn3Pass(colours, colours);
        ASSERT_FALSE(engine.core->Pages().PatLines().empty());
        // Further lines follow the bed moves, so just the first is compared.
        EXPECT_EQ(engine.Lines().front(), c.line);
    }
}

// Nothing racks, yet each needle group still hands on its line: two empty
// lines follow the bed moves, and they only cost PAT lines.
TEST(Column3Pass, BedMovesAloneStillAppendTwoEmptyLines) {
    ColumnEngine engine;
    const std::vector<std::uint8_t> colours = engine.Pass({20, 30});
    engine.core->Stitching().GenerateColumn3Pass(colours, colours);
    EXPECT_EQ(engine.Lines(), (ColumnPassesLines{"45..........", "............", "............"}));
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.Page().GetWord(compile::CntWord::FollowUpCode), 0);
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(4));
    EXPECT_EQ(engine.Page().GetSelectWord(1, Back, 1), Bit(5));
}

// Seven colours racking by amount 13 and an eighth, 71, that also moves on
// the front bed: the first seven fill one follow-up line, the eighth starts
// the next with code 4, which group 1 hands on once more.
TEST(Column3Pass, AnEighthColourOfOneAmountStartsANewLine) {
    ColumnEngine engine;
    const std::vector<std::uint8_t> colours = engine.Pass({21, 51, 101, 105, 117, 118, 207, 71});
    // Needle 7 appears in the first line for its bed move. The seven other colours then take codes
    // 4 to 10 in the second line, and 71 opens the third, which the fourth repeats.
    engine.core->Stitching().GenerateColumn3Pass(colours, colours);
    EXPECT_EQ(engine.Lines(),
              (ColumnPassesLines{".......4....", "456789a.....", ".......4....", ".......4...."}));
    // The pass can emit pages as it goes, so the page that racks by 13 may be the current one or
    // an emitted one; both places are searched.
    bool racked = engine.Page().GetWord(compile::CntWord::FollowUpCode) == 13;
    for (const tagCntDataPage& page : engine.core->Pages().Emitted()) {
        racked = racked || page.GetWord(compile::CntWord::FollowUpCode) == 13;
    }
    EXPECT_TRUE(racked) << engine.Dump();
}

// Before preparation needles 1 and 2 cross (29 over 18): needle 1 becomes
// 71 (front move racking by 13) in group 0, needle 2 the moving 200 (by 14)
// in group 1. Group 1 goes on counting on group 0's line.
TEST(Column3Pass, TheSecondNeedleGroupKeepsCountingOnTheSameLine) {
    ColumnEngine engine;
    // The first argument holds the colours before preparation, the second those after it. The line
    // of bed moves shows just 71; group 0 then gives needle 1 code 4, and group 1 keeps that and
    // gives needle 2 code 5.
    engine.core->Stitching().GenerateColumn3Pass(engine.Pass({0, 29, 18}),
                                                 engine.Pass({0, 71, 200}));
    EXPECT_EQ(engine.Lines(), (ColumnPassesLines{".4..........", ".4..........", ".45........."}));
}

TEST(Column3Pass, AmountsAreNumberedFromTheLargest) {
    // 31 racks by 14, 21 and 51 by 13, 23 by 9.
    ColumnEngine engine;
    const std::vector<std::uint8_t> colours = engine.Pass({23, 21, 31, 51, 21});
    engine.core->Stitching().GenerateColumn3Pass(colours, colours);
    // 31 takes code 4, then 21 and 51 take 5 and 6 by appearance, and 23 takes 7. There is no bed
    // move here, so the output is one line from each needle group, the second equal to the first.
    EXPECT_EQ(engine.Lines(), (ColumnPassesLines{"75465.......", "75465......."}));
}

// In each case the first line is the bed move, alternating 11 and 13 on the front or 12 and 14 on
// the back, and the second is the racking, alternating 4 and 5. The needle where the run starts
// takes the lower code: for 61 on needles 2 to 5, needle 5 takes 11 and 4, needle 4 takes 13 and
// 5.
TEST(Column3PassSplit, RunsAlternateTheirCodesFromWhereTheMoveStarts) {
    const struct {
        const char* name;
        std::uint8_t splitMode;
        std::vector<std::uint8_t> colours;
        ColumnPassesLines lines;
    } cases[] = {
        {"front moves toward higher needles, from the lowest",
         1,
         {0, 0, 71, 71, 71, 71, 71},
         {"..bdbdb.....", "..45454....."}},
        {"toward lower needles, from the highest",
         1,
         {0, 0, 61, 61, 61, 61},
         {"..dbdb......", "..5454......"}},
        {"back moves", 1, {0, 0, 81, 81, 81, 81}, {"..ecec......", "..5454......"}},
        {"split mode 3 splits too", 3, {0, 0, 71, 71}, {"..bd........", "..45........"}},
    };
    for (const auto& c : cases) {
        ColumnEngine engine(c.splitMode);
        std::vector<std::uint8_t> colours = c.colours;
        colours.resize(KnitWidth, 0);
        engine.core->Stitching().GenerateColumn3Pass(colours, colours);
        EXPECT_EQ(engine.Lines(), c.lines) << c.name;
    }
}

TEST(Column3PassSplit, EachAmountIsALineOfItsOwn) {
    // 21 and 22 rack toward lower needles by 13 and 11, 31 up by 14.
    ColumnEngine engine(1);
    const std::vector<std::uint8_t> colours = engine.Pass({21, 21, 22, 22, 31});
    engine.core->Stitching().GenerateColumn3Pass(colours, colours);
    // Lines run from the largest amount to the smallest, and codes start again at 4 on each. Both
    // runs go toward lower needles, so their higher needle takes 4 and the lower one 5.
    EXPECT_EQ(engine.Lines(), (ColumnPassesLines{"....4.......", "54..........", "..54........"}));
}

// Colour 105 moves back onto the front one needle up, 101 onto the back
// one needle down, 113 onto the front two needles down; 60 back on its own
// needle.
TEST(Column7Pass, CodesTheNeedleTheStitchArrivesAt) {
    // Code 4 stands for an arrival on the front and 5 for one on the back. 105 on needle 2 marks
    // needle 3, and 101 on needle 5 marks needle 4. A target outside the row is dropped, and with
    // no target left no line is appended. Where two sources meet, the later needle overwrites the
    // earlier.
    const struct {
        const char* name;
        std::vector<std::uint8_t> colours;
        ColumnPassesLines lines;
    } cases[] = {
        {"front and back", {0, 0, 105, 0, 0, 101}, {"...45......."}},
        {"no target left of needle 0", {101}, {}},
        {"no target right of the last needle", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 105}, {}},
        {"two sources on one target: the higher source holds (60)",
         {0, 0, 105, 60},
         {"...5........"}},
        {"two sources on one target: the higher source holds (113)",
         {0, 0, 0, 60, 0, 113},
         {"...4........"}},
    };
    for (const auto& c : cases) {
        ColumnEngine engine;
        std::vector<std::uint8_t> colours = c.colours;
        colours.resize(KnitWidth, 0);
        engine.core->Stitching().GenerateColumn7Pass(colours);
        EXPECT_EQ(engine.Lines(), c.lines) << c.name;
    }
}

TEST(Column7PassSplit, RunsOfAColourAlternateAtTheirTargets) {
    // The second half uses 13 on the front and 14 on the back beside 4 and 5. Alternation follows
    // the targets: 113 on needles 4 to 7 arrives at 2 to 5, and needle 5 takes 4. Without a
    // direction, even targets take 4 or 5 and odd ones 13 or 14.
    const struct {
        const char* name;
        std::vector<std::uint8_t> colours;
        const char* line;
    } cases[] = {
        {"toward higher needles, from the lowest", {0, 0, 105, 105, 105, 105}, "...4d4d....."},
        {"toward lower needles, from the highest",
         {0, 0, 0, 0, 113, 113, 113, 113},
         "..d4d4......"},
        {"no direction: by the target's parity", {0, 0, 0, 60, 60, 80}, "...e5d......"},
    };
    for (const auto& c : cases) {
        ColumnEngine engine(1);
        std::vector<std::uint8_t> colours = c.colours;
        colours.resize(KnitWidth, 0);
        engine.core->Stitching().GenerateColumn7Pass(colours);
        EXPECT_EQ(engine.Lines(), ColumnPassesLines{c.line}) << c.name;
    }
}

TEST(Column7PassSplit, TheHalvesGoOnTwoSystems) {
    ColumnEngine engine(1);
    // The stitches arrive at needles 3 and 4 with codes 4 and 13, one for each system.
    engine.core->Stitching().GenerateColumn7Pass(engine.Pass({0, 0, 105, 105}));
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(4));
    EXPECT_EQ(engine.Page().GetSelectWord(2, Front, 1), Bit(13));
}

}  // namespace
