/*
 * Tests how one colour step of a jacquard row becomes a front and a back bed plan, how the two
 * plans merge, and how they reach the PAT lines and the page. A test fills the row's pass colours,
 * intarsia colours and weave-mode-2 bytes, sets options and then dispatches the step; the inputs
 * have to be in place first, because the step's needles are taken from the row at the call. Plans
 * are compared as text, one hexadecimal digit per needle and a dot for no code. Tie-in marks stay
 * in the row between passes, so a second dispatch can give a different result.
 */
#include "compiler/tests/JacquardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using compiletest::CompileFailure;
using compiletest::Failed;
using compiletest::Front;
using compiletest::JacquardRow;
using ColorPassDispatchPlans = JacquardRow::Plans;

constexpr int ColorPassDispatchUserRow = JacquardRow::Row + 1;

// Colours of the real colour-action table.
using compiletest::BackKnit;
using compiletest::BothKnit;
using compiletest::FrontKnit;
using compiletest::FrontTuck;
constexpr std::uint8_t IntarsiaMark = 16;  // front knit of colour 16
constexpr std::uint8_t MoveKind5 = 18;     // front knit, action kind 5

// Step colours: 7 knits on the face in step 0, 5 in step 1.
constexpr std::uint8_t ColorPassDispatchOwn = 7;
constexpr std::uint8_t ColorPassDispatchOther = 5;

// Step 0 of the row with the plans handed back.
ColorPassDispatchPlans Dispatch(JacquardRow& row, std::uint32_t step = 0) {
    // Text shows an untouched 0xEE byte as "ee", so a byte the pass fails to write differs from
    // the expected plan. A zero fill would pass for blank needles.
    std::vector<std::uint8_t> front(row.core->State().m_nPlanBytes, 0xEE);
    std::vector<std::uint8_t> back(row.core->State().m_nPlanBytes, 0xEE);
    compile::tagYarnArrayEntry entry{
        .system = 1, .colour = ColorPassDispatchOwn, .yarn = 1, .secondYarn = 0};
    const std::vector<std::uint8_t> stepNeedles = row.StepNeedles(step);
    // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a function that returns the plans.
    EXPECT_TRUE(row.core->Coloring().GenerateSystemColorsPass(entry, row.PassRow(), stepNeedles,
                                                              step, 0, front, back));
    return {row.Text(front), row.Text(back)};
}

// Own colour at the needles named in `own`, the other colour elsewhere.
void ColorPassDispatchIntarsia(JacquardRow& row, std::string_view own) {
    // Needles past the end of `own` take the other colour, so an empty string gives a row without
    // the step's colour.
    for (std::size_t needle = 0; needle < row.intarsiaColors.size(); ++needle) {
        row.intarsiaColors[needle] = needle < own.size() && own[needle] == 'x'
                                         ? ColorPassDispatchOwn
                                         : ColorPassDispatchOther;
    }
}

TEST(ColorPassDispatch, FaceStitchesReplaceTheBacking) {
    JacquardRow row(8, 2);
    ColorPassDispatchIntarsia(row, "xxx.x...");
    // Needle 0 knits on the front over its backing, and needle 1 knits on the back. Needle 2 is a
    // mark and gives f. Needle 3 is not the step's, so its front knit is ignored and the backing
    // stays. Needle 4 tucks on the front and has no backing. Needles 2 and 4 lose their backing
    // through the zeros below.
    row.passColors = {FrontKnit, BackKnit, IntarsiaMark, FrontKnit, FrontTuck, 1, 1, 1};
    row.intarsiaColors[5] = 16;
    row.mode2Colors[2] = 0;
    row.mode2Colors[4] = 0;
    // Every needle of value 2 is backed, the step's own stitches replace
    // that on their bed, colour 16 knits a mark on a free back, and so does
    // needle 5's intarsia colour 16.
    EXPECT_EQ(Dispatch(row), (ColorPassDispatchPlans{"1...4...", "22f2.f22"}));

    // An odd width: the last needle stands alone in its byte.
    JacquardRow odd(9, 2);
    ColorPassDispatchIntarsia(odd, "xxx.x...x");
    odd.passColors = {FrontKnit, BackKnit, IntarsiaMark, FrontKnit, FrontTuck, 1,
                      1,         1,        IntarsiaMark};
    odd.intarsiaColors[5] = 16;
    odd.mode2Colors[2] = 0;
    odd.mode2Colors[4] = 0;
    odd.mode2Colors[8] = 0;
    EXPECT_EQ(Dispatch(odd), (ColorPassDispatchPlans{"1...4....", "22f2.f22f"}));

    // Five times as wide: the bytes of the first 32 needles are placed
    // sixteen at a time, the rest one by one.
    constexpr std::size_t Repeats = 5;
    JacquardRow wide(8 * Repeats, 2);
    std::string own;
    ColorPassDispatchPlans expected;
    for (std::size_t repeat = 0; repeat < Repeats; ++repeat) {
        own += "xxx.x...";
        expected.front += "1...4...";
        expected.back += "22f2.f22";
    }
    ColorPassDispatchIntarsia(wide, own);
    // Two needles share a byte, so 40 needles take 20 bytes: 16 in one block and 4 singly.
    // Repeating the eight-needle row makes the expected plans periodic, and a difference between
    // the two paths would break the pattern from needle 32 on.
    for (std::size_t first = 0; first < wide.passColors.size(); first += 8) {
        std::copy(row.passColors.begin(), row.passColors.end(),
                  wide.passColors.begin() + static_cast<std::ptrdiff_t>(first));
        wide.intarsiaColors[first + 5] = 16;
        wide.mode2Colors[first + 2] = 0;
        wide.mode2Colors[first + 4] = 0;
    }
    EXPECT_EQ(Dispatch(wide), expected);
}

TEST(ColorPassDispatch, EarlierFallTieInsGiveWayToStitches) {
    JacquardRow row(4, 21);
    ColorPassDispatchIntarsia(row, "xxxx");
    row.passColors = {FrontKnit, FrontKnit, BackKnit, BackKnit};
    // 15 and 17 are the marks the fall option leaves for front and back tie-ins, as the tuck-mode
    // test shows. They are cleared where the step now stitches, while 100 and 110 survive on
    // needles that stitch too.
    row.tieInMarks = {15, 100, 17, 110};
    Dispatch(row);
    EXPECT_EQ(row.tieInMarks, (std::vector<std::uint8_t>{0, 100, 0, 110}));
}

// A float of 12 needles between two stitches of the step's colour.
TEST(ColorPassDispatch, FloatsTakeTieIns) {
    // Needles 1 to 12 are the float. Distance 5 and interval 5, centred, put tucks at needles 4
    // and 9, which leaves three free needles next to each end stitch. The wide case tucks at each
    // even needle from 2 to 12. A distance of 13 exceeds the run of 12 and gives no tuck, and
    // neither does a distance of 2 under an interval of 5.
    const struct {
        const char* name;
        std::int32_t distance;
        std::int32_t interval;
        std::int32_t number;
        bool centred;
        bool wide;
        const char* front;
    } cases[] = {
        {"centred in the run", 5, 5, 1, true, false, "1...4....4...1"},
        {"wide needles double the grid", 3, 2, 2, false, true, "1.4.4.4.4.4.41"},
        {"a run shorter than the distance", 13, 5, 1, false, false, "1............1"},
        {"a distance below the interval", 2, 5, 1, false, false, "1............1"},
    };
    for (const auto& c : cases) {
        JacquardRow row(14, 1);
        ColorPassDispatchIntarsia(row, "x............x");
        row.Option(compile::OptionJacquardTuckDistance, c.distance);
        row.Option(compile::OptionJacquardTuckInterval, c.interval);
        row.Option(compile::OptionJacquardTuckNumber, c.number);
        row.Option(compile::OptionJacquardTuckPosition, c.centred ? 1 : 0);
        row.Option(compile::OptionField19, c.wide ? 1 : 0);
        EXPECT_EQ(Dispatch(row).front, c.front) << c.name;
    }
}

TEST(ColorPassDispatch, TieInStitchesFollowTheTuckMode) {
    // Modes 0 and 1 tuck on the front (4) and on the back (5); modes 2 and 3 knit there instead (1
    // and 2). Modes 4 and 5 choose the bed by the counter, 0 for the front and 1 for the back. The
    // fall mark depends on bed and colour together: 15 for a front tie-in under MoveKind5, 17 for
    // a back tie-in under FrontKnit, 0 for the other two pairings.
    const struct {
        std::int32_t mode;
        std::uint8_t colour;
        std::int32_t counter;
        bool front;
        std::uint8_t code;
        std::uint8_t mark;  // with the fall marking
    } cases[] = {
        {0, FrontKnit, 0, true, 4, 0},   {0, MoveKind5, 0, true, 4, 15},
        {1, FrontKnit, 0, false, 5, 17}, {1, MoveKind5, 0, false, 5, 0},
        {2, MoveKind5, 0, true, 1, 15},  {3, FrontKnit, 0, false, 2, 17},
        {4, FrontKnit, 0, true, 4, 0},   {4, FrontKnit, 1, false, 5, 17},
        {5, MoveKind5, 0, true, 1, 15},  {5, MoveKind5, 1, false, 2, 0},
    };
    for (const auto& c : cases) {
        JacquardRow row(4, 1);
        row.Option(compile::OptionJacquardTuckMode, c.mode);
        row.Option(compile::OptionJacquardTuckFall, 1);
        row.passColors[2] = c.colour;
        std::vector<std::uint8_t> front(row.core->State().m_nPlanBytes, 0);
        std::vector<std::uint8_t> back(row.core->State().m_nPlanBytes, 0);
        std::int32_t counter = c.counter;
        row.core->Coloring().PlaceTieInStitch(row.PassRow(), front, back, 2, counter);
        const std::vector<std::uint8_t>& plan = c.front ? front : back;
        EXPECT_EQ(compile::GetNeedleCode(plan, 2), c.code) << c.mode << "/" << int{c.colour};
        EXPECT_EQ(row.tieInMarks[2], c.mark) << c.mode << "/" << int{c.colour};
        EXPECT_EQ(counter, c.counter + 1);
    }

    JacquardRow row(4, 1);
    row.passColors[2] = IntarsiaMark;
    std::vector<std::uint8_t> front(row.core->State().m_nPlanBytes, 0);
    std::vector<std::uint8_t> back = front;
    std::int32_t counter = 0;
    row.core->Coloring().PlaceTieInStitch(row.PassRow(), front, back, 2, counter);
    EXPECT_EQ(row.Text(front) + row.Text(back), "........") << "colour 16 takes no tie-in";
    // The counter moves on although nothing was placed, so a skipped needle still uses up its turn
    // in the modes that alternate beds.
    EXPECT_EQ(counter, 1);
}

TEST(ColorPassDispatch, IsolatedNeedlesAreBackedOnceARow) {
    JacquardRow row(12, 7);
    row.mode2Colors.assign(12, 1);  // builds no backing of its own
    // Needle 2 is a gap of one between the step's needles, needles 5 and 6 are a gap of two. Just
    // the single gap gets a backing stitch.
    ColorPassDispatchIntarsia(row, "xx.xx..xxxxx");
    EXPECT_EQ(Dispatch(row), (ColorPassDispatchPlans{"11.11..11111", "..2........."}));
    // The mark outlives the pass and keeps the second dispatch below from backing the needle
    // again, so the order of these checks matters.
    EXPECT_EQ(row.tieInMarks[2], 1);
    EXPECT_EQ(Dispatch(row).back, "............") << "marked: not backed again";

    // Mirrored, the needle is backed on the front with a front-bed code.
    JacquardRow mirrored(12, 107);
    mirrored.mode2Colors.assign(12, 0);
    // BothKnit gives 1 on the front and 2 on the back at the step's needles. The 1 at needle 2 has
    // no 2 behind it, so it comes from the backing of the isolated needle.
    mirrored.passColors.assign(12, BothKnit);
    ColorPassDispatchIntarsia(mirrored, "xx.xx..xxxxx");
    EXPECT_EQ(Dispatch(mirrored), (ColorPassDispatchPlans{"11111..11111", "22.22..22222"}));

    JacquardRow wide(12, 7);
    wide.mode2Colors.assign(12, 1);
    // With this option, which the float test uses for wide needles, the single gap stays without
    // backing.
    wide.Option(compile::OptionField19, 1);
    ColorPassDispatchIntarsia(wide, "xx.xx..xxxxx");
    EXPECT_EQ(Dispatch(wide).back, "............");
}

// No needle of the row has the step's colour.
TEST(ColorPassDispatch, AnEmptyStepKnitsTheBackgroundAndItsEdges) {
    // Where the background leaves an edge needle free, a mark f knits it. Mode 0 has no background
    // and marks needles 0 and 11. Mode 1 covers both edges with 2. Mode 2 knits the even needles
    // and marks 11; mode 3 knits the odd ones and marks 0.
    const struct {
        std::int32_t mode;
        const char* back;
    } cases[] = {
        {0, "f..........f"},
        {1, "222222222222"},
        {2, "2.2.2.2.2.2f"},
        {3, "f2.2.2.2.2.2"},
    };
    for (const auto& c : cases) {
        JacquardRow row(12, 21);
        row.Option(compile::OptionJacquardBackMode, c.mode);
        EXPECT_EQ(Dispatch(row), (ColorPassDispatchPlans{"............", c.back})) << c.mode;
    }
    JacquardRow floats(12, 1);
    EXPECT_EQ(Dispatch(floats).back, "............") << "no background in a float row";
}

TEST(ColorPassDispatch, BedPlansMergeWhereBothBedsMayShareALine) {
    // Codes that may share a needle merge into their sum: 1 and 2 give 3, 4 and 5 give 9. A code
    // facing a blank is carried over, as b and c are. A refused merge leaves the output untouched,
    // so its 0xEE fill still reads "eeee".
    const struct {
        const char* front;
        const char* back;
        const char* combined;  // nullptr: the plans stay apart
    } cases[] = {
        {"14b.", "25.c", "39bc"},
        {"1...", "5...", nullptr},
        {"4...", "2...", nullptr},
        {"6...", "7...", nullptr},
    };
    for (const auto& c : cases) {
        JacquardRow row(4, 0);
        std::vector<std::uint8_t> combined(row.core->State().m_nPlanBytes, 0xEE);
        const bool merged =
            row.core->Coloring().CombineBedPlans(row.Plan(c.front), row.Plan(c.back), combined);
        EXPECT_EQ(merged, c.combined != nullptr) << c.front << "+" << c.back;
        EXPECT_EQ(row.Text(combined), merged ? c.combined : "eeee") << c.front << "+" << c.back;
    }

    // The odd half of the last byte of an odd width is no needle: its codes
    // neither clash nor merge.
    JacquardRow odd(3, 0);
    // The first needle of a byte is its high half. The low halves 1 and 5 in the second byte lie
    // past needle 2; on a real needle that pair would refuse the merge. The result holds zero
    // there, not a leftover code.
    const std::vector<std::uint8_t> front{0x10, 0x01};
    const std::vector<std::uint8_t> back{0x20, 0x05};
    std::vector<std::uint8_t> combined(odd.core->State().m_nPlanBytes, 0xEE);
    ASSERT_TRUE(odd.core->Coloring().CombineBedPlans(front, back, combined));
    EXPECT_EQ(combined, (std::vector<std::uint8_t>{0x30, 0x00}));
}

// Thirty-six needles: the bytes of the first thirty-two are tested sixteen
// at a time, the last two one by one; a needle acts on both beds in either
// half of a byte, among the first thirty-two needles and past them.
TEST(ColorPassDispatch, BedPlansOfAWideRowMergeWhereBothBedsMayShareALine) {
    // The bed matters as well as the code: 1 in front of 2 gives 3, but 2 in front of 1 stays
    // apart, and so does 1 in front of 1. Needles 33 to 35 lie in bytes 16 and 17, past the block
    // of sixteen.
    const struct {
        std::size_t needle;
        char front;
        char back;
        char combined;  // 0: the plans stay apart
    } cases[] = {
        {0, '1', '2', '3'}, {7, '4', '5', '9'}, {12, '6', '.', '6'}, {33, '.', '7', '7'},
        {2, '1', '5', 0},   {13, '4', '2', 0},  {31, '6', '7', 0},   {30, '1', '1', 0},
        {34, '1', '5', 0},  {35, '2', '1', 0},
    };
    constexpr std::size_t Needles = 36;
    for (const auto& c : cases) {
        JacquardRow row(Needles, 0);
        std::string front(Needles, '.');
        std::string back(Needles, '.');
        front[c.needle] = c.front;
        back[c.needle] = c.back;
        // Knit by knit at every third needle keeps the merge test busy.
        for (std::size_t needle = 0; needle < Needles; needle += 3) {
            // Some of the case needles are multiples of three; filling them too would replace the
            // pair under test with a plain knit pair. For the same reason the expected text gets
            // the case's own code last.
            if (needle != c.needle) {
                front[needle] = '1';
                back[needle] = '2';
            }
        }
        std::vector<std::uint8_t> combined(row.core->State().m_nPlanBytes, 0xEE);
        const bool merged =
            row.core->Coloring().CombineBedPlans(row.Plan(front), row.Plan(back), combined);
        EXPECT_EQ(merged, c.combined != 0) << c.needle;
        if (merged) {
            std::string expected = front;
            for (std::size_t needle = 0; needle < Needles; needle += 3) {
                expected[needle] = '3';
            }
            expected[c.needle] = c.combined;
            EXPECT_EQ(row.Text(combined), expected) << c.needle;
        }
    }
}

// The tuple refers to the members instead of copying them, so it is good only while `plans`
// exists. Comparing two such tuples compares the contents.
auto RowPlanFields(const compile::tagColorPassRowPlans& plans) {
    return std::tie(plans.colours, plans.backingValues, plans.sharedBacking, plans.frontBacking,
                    plans.backBacking);
}

// A row like the one before gets that row's plans again; a change to any
// of the bytes, values and options they come from makes them anew.
TEST(ColorPassDispatch, ARepeatedRowGetsThePlansOfTheRowBefore) {
    const struct {
        const char* name;
        void (*change)(JacquardRow&);
    } cases[] = {
        {"nothing", [](JacquardRow&) {}},
        {"a pass colour", [](JacquardRow& row) { row.passColors[1] = BackKnit; }},
        {"an intarsia colour", [](JacquardRow& row) { row.intarsiaColors[2] = 0; }},
        {"a weave-mode-2 byte", [](JacquardRow& row) { row.mode2Colors[3] = 0; }},
        {"the weave mode 2",
         [](JacquardRow& row) {
             row.Func(JacquardRow::Row, 14, 2, 19);
             row.core->Planner().SetRowWeaveMode();
         }},
        {"the knit marks", [](JacquardRow& row) { row.Option(compile::OptionCompileFinal, 1); }},
    };
    for (const auto& c : cases) {
        JacquardRow row(8, 2);
        ColorPassDispatchIntarsia(row, "xx..xx..");
        row.intarsiaColors[6] = 16;
        compile::ColorPasses& passes = row.core->Coloring();
        // Kept as a copy, because the second call may hand back the same object with new contents,
        // and a reference would then be compared with itself.
        const compile::tagColorPassRowPlans before = passes.PlanRepeatedColorPassRow(row.PassRow());
        c.change(row);
        const compile::tagColorPassRowPlans& again = passes.PlanRepeatedColorPassRow(row.PassRow());
        EXPECT_EQ(RowPlanFields(again), RowPlanFields(passes.PlanColorPassRow(row.PassRow())))
            << c.name;
        // Each change must really alter the plans; otherwise a row wrongly taken for a repeat
        // would still match the fresh plans above. The std::string makes this a comparison of
        // text, not of pointers.
        EXPECT_EQ(RowPlanFields(again) == RowPlanFields(before), c.name == std::string("nothing"))
            << c.name;
    }
}

TEST(ColorPassDispatch, PlansGoToThePatLinesAndThePage) {
    // When the plans merge, both beds name the same PAT line and backLine is 0. Knit by tuck
    // cannot merge, so the back bed gets the line after the front's.
    const struct {
        const char* name;
        std::uint8_t mode2;
        std::uint8_t colour;
        std::size_t lines;
        std::uint16_t backLine;  // of system 1, counted from the first new line
    } cases[] = {
        {"an empty float row: one zero line", 1, 0, 1, 0},
        {"knit by knit: one combined line", 21, BothKnit, 1, 0},
        {"knit by tuck: two lines", 21, 6, 2, 1},
    };
    for (const auto& c : cases) {
        JacquardRow row(4, c.mode2);
        ColorPassDispatchIntarsia(row, c.colour == 0 ? "" : "xxxx");
        row.core->Yarns().YarnSides()[0] = 1;  // yarn 1 where odd pages start
        row.passColors.assign(4, c.colour == 0 ? FrontKnit : c.colour);
        const std::size_t before = row.core->Pages().PatLines().size();
        compile::tagYarnArrayEntry entry{
            .system = 1, .colour = ColorPassDispatchOwn, .yarn = 1, .secondYarn = 0};
        const std::vector<std::uint8_t> stepNeedles = row.StepNeedles(0);
        ASSERT_TRUE(
            row.core->Coloring().GenerateSystemColorsPass(entry, row.PassRow(), stepNeedles, 0, 3));
        ASSERT_EQ(row.core->Pages().PatLines().size(), before + c.lines) << c.name;
        // PAT lines are numbered from 1, so the first new one is the old count plus one.
        const auto first = static_cast<std::uint16_t>(before + 1);
        EXPECT_EQ(row.Page().GetPatLine(1, Front), first) << c.name;
        EXPECT_EQ(row.Page().GetPatLine(1, compiletest::Back), first + c.backLine) << c.name;
    }
}

TEST(ColorPassDispatch, RowsOfTooFewOrTooManyStepsAreRefused) {
    // One step is too few and 21 are too many. The colours count up from 1, so none repeats and
    // none is 0.
    for (const std::size_t steps : {std::size_t{1}, std::size_t{21}}) {
        JacquardRow row(4, 2);
        std::vector<std::uint8_t> colours(steps);
        for (std::size_t step = 0; step < steps; ++step) {
            colours[step] = static_cast<std::uint8_t>(step + 1);
        }
        row.Steps(colours);
        EXPECT_EQ(CompileFailure([&] { Dispatch(row); }), (Failed{15, {ColorPassDispatchUserRow}}))
            << steps;
    }
}

}  // namespace
