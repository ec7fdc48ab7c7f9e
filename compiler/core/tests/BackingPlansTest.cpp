#include "compiler/core/JacquardCodes.h"
#include "compiler/tests/JacquardFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compiletest::CompileFailure;
using compiletest::Failed;
using compiletest::JacquardRow;
using BackingPlansPlans = JacquardRow::Plans;

using compiletest::KnitWidth;
constexpr int BackingPlansUserRow = JacquardRow::Row + 1;

// Colours of the real colour-action table.
using compiletest::BackKnit;
using compiletest::FrontKnit;
constexpr std::uint8_t NoColour = 254;

// Step colours: 7 knits on the face in step 0, 5 in step 1.
constexpr std::uint8_t BackingPlansOwn = 7;
constexpr std::uint8_t BackingPlansOther = 5;

// Builds weave-mode-2 value `value` for one step of the row into empty
// plans.
BackingPlansPlans Build(JacquardRow& row, std::uint32_t value, std::uint32_t step,
                        bool newBuilder = false) {
    std::vector<std::uint8_t> front(row.core->State().m_nPlanBytes, 0);
    std::vector<std::uint8_t> back(row.core->State().m_nPlanBytes, 0);
    const compile::tagColorPassRow passRow = row.PassRow();
    const std::vector<std::uint8_t> stepNeedles = row.StepNeedles(step);
    const compile::tagColorPassStep passStep{
        .row = passRow,
        .colours = row.passColors,
        .stepNeedleColors = stepNeedles,
        .step = step,
        .order = row.colorOrder[row.stepColors[step]],
    };
    if (newBuilder) {
        row.core->Planner().BuildKnitMode2PlansNew(value, passStep, front, back);
    } else {
        row.core->Planner().BuildKnitMode2Plans(value, passStep, front, back);
    }
    return {row.Text(front), row.Text(back)};
}

JacquardRow RowOfValue(std::uint32_t value) {
    JacquardRow row(KnitWidth, 0);
    row.mode2Colors.assign(KnitWidth, static_cast<std::uint8_t>(value));
    return row;
}

// Needle 0 has a front stitch, 1 a back stitch only, 2 no colour and 3
// intarsia colour 16, none of them the step's colour.
// Each face stitch (knit, tuck, stitches 5 and 6) has its code on each
// bed's plan; any other stitch code, and one past the last face stitch,
// has none.
TEST(BackingPlans, EachFaceStitchHasACodeOnEachBedsPlan) {
    const struct {
        std::uint32_t stitch;
        std::uint8_t front;
        std::uint8_t back;
    } cases[] = {{1, 1, 2}, {4, 4, 5}, {5, 11, 12}, {6, 6, 7},  {0, 0, 0},
                 {2, 0, 0}, {3, 0, 0}, {7, 0, 0},   {255, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(compile::JacquardPlanCode(c.stitch, true), c.front) << "stitch " << c.stitch;
        EXPECT_EQ(compile::JacquardPlanCode(c.stitch, false), c.back) << "stitch " << c.stitch;
        EXPECT_EQ(compile::IsFaceStitch(c.stitch), c.front != 0) << "stitch " << c.stitch;
    }
}

TEST(BackingPlans, TheMirrorBacksBackStitchColoursOnTheFront) {
    const struct {
        std::uint32_t value;
        BackingPlansPlans plans;
    } cases[] = {
        {2, {"............", "22.f........"}},
        {102, {".1..........", "2..f........"}},
    };
    for (const auto& c : cases) {
        JacquardRow row = RowOfValue(c.value);
        row.passColors = {FrontKnit, BackKnit, NoColour, FrontKnit};
        row.passColors.resize(KnitWidth, 0);
        row.intarsiaColors[3] = 16;
        EXPECT_EQ(Build(row, c.value, 0), c.plans) << c.value;
    }
}

// The same over an odd width, whose last needle stands alone in its byte,
// and with the knit mark there.
TEST(BackingPlans, EachColourBacksItsNeedlesToTheLastNeedle) {
    constexpr std::uint32_t Width = 13;
    const struct {
        std::uint32_t value;
        BackingPlansPlans plans;
    } cases[] = {
        {2, {".............", "22.22.22.f2.f"}},
        {102, {".1..1..1..1..", "2..2..2..f..f"}},
    };
    for (const auto& c : cases) {
        JacquardRow row(Width, 0);
        row.mode2Colors.assign(Width, static_cast<std::uint8_t>(c.value));
        for (std::size_t needle = 0; needle < Width; ++needle) {
            constexpr std::uint8_t colours[] = {FrontKnit, BackKnit, NoColour};
            row.passColors[needle] = colours[needle % 3];
        }
        row.intarsiaColors[9] = 16;
        row.intarsiaColors[12] = 16;
        EXPECT_EQ(Build(row, c.value, 0), c.plans) << c.value;
    }
}

TEST(BackingPlans, GroupPatternsMoveWithTheRowsOfTheSetUp) {
    const struct {
        std::uint32_t value;
        std::uint32_t repeatRows;
        bool wide;  // two needles a group
        const char* back;
    } cases[] = {
        {3, 0, false, ".2.2.2.2.2.2"},  {3, 1, false, "2.2.2.2.2.2."},
        {4, 0, false, "2.2.2.2.2.2."},  {4, 1, false, ".2.2.2.2.2.2"},
        {5, 1, false, ".2.2.2.2.2.2"},  {9, 0, false, "2..2..2..2.."},
        {13, 1, false, "..2...2...2."}, {8, 0, true, "22..22..22.."},
    };
    for (const auto& c : cases) {
        JacquardRow row = RowOfValue(c.value);
        row.repeatRows = c.repeatRows;
        row.Option(compile::OptionField19, c.wide ? 1 : 0);
        EXPECT_EQ(Build(row, c.value, 0).back, c.back) << c.value << " after " << c.repeatRows;
    }
}

// Clearing takes the backing from needles that knit the step's colour on
// one bed: from the back bed for a front stitch.
TEST(BackingPlans, ClearingPatternsFreeTheStepsOwnNeedles) {
    JacquardRow row = RowOfValue(8);
    row.intarsiaColors[2] = BackingPlansOwn;
    row.intarsiaColors[4] = BackingPlansOwn;
    row.passColors[4] = 3;  // knits both beds: keeps its backing
    EXPECT_EQ(Build(row, 8, 0).back, "2...2.2.2.2.");
}

TEST(BackingPlans, SpreadPatternsBackEachOtherNeedleOnce) {
    // Two colours: every needle of the other colour is backed in each step.
    JacquardRow pair = RowOfValue(6);
    pair.intarsiaColors = {BackingPlansOwn, BackingPlansOther, BackingPlansOwn, BackingPlansOther,
                           BackingPlansOwn, BackingPlansOther, BackingPlansOwn, BackingPlansOther,
                           BackingPlansOwn, BackingPlansOther, BackingPlansOwn, BackingPlansOther};
    EXPECT_EQ(Build(pair, 6, 0).back, ".2.2.2.2.2.2");

    // Sorted spread: the needles it backs are marked, so no later step of
    // the row backs them again.
    JacquardRow sorted = RowOfValue(7);
    sorted.intarsiaColors = pair.intarsiaColors;
    EXPECT_EQ(Build(sorted, 7, 0).back, ".2.2.2.2.2.2");
    EXPECT_EQ(sorted.tieInMarks[1], 1);
    EXPECT_EQ(sorted.tieInMarks[0], 0);
    EXPECT_EQ(Build(sorted, 7, 0).back, "............");

    // Counted spread over three colours: the second colour's needles and
    // the third's are dealt out in turn.
    JacquardRow counted = RowOfValue(6);
    counted.Steps({5, 6, 7});
    counted.intarsiaColors = {5, 6, 7, 5, 6, 7, 5, 6, 7, 5, 6, 7};
    EXPECT_EQ(Build(counted, 6, 0, true).back, ".22....22...");
    EXPECT_EQ(Build(counted, 6, 1, true).back, "2....22....2");
}

TEST(BackingPlans, TheNewBuilderHandsOtherPatternsOn) {
    JacquardRow row = RowOfValue(2);
    EXPECT_EQ(Build(row, 2, 0, true).back, "222222222222");
}

TEST(BackingPlans, BackJacquardFollowsTheCanvasColours) {
    JacquardRow row(KnitWidth, 19);
    row.mode2Colors = {BackingPlansOwn,
                       0,
                       255,
                       BackingPlansOwn,
                       BackingPlansOther,
                       BackingPlansOwn,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0};
    EXPECT_EQ(Build(row, 19, 0).back, "2..2.2......");
}

TEST(BackingPlans, OneByOneBitmapChoosesTheNeedles) {
    JacquardRow row = RowOfValue(16);
    EXPECT_EQ(Build(row, 16, 0).back, "............") << "no bitmap";

    // Width 3, height 2; row 0 at the bottom holds 1 0 1.
    const std::uint8_t bits[] = {0, 1, 0, 1, 0, 1};
    ASSERT_TRUE(row.oneByOne.Alloc(sizeof bits, bits));
    row.oneByOne.width = 3;
    row.oneByOne.height = 2;
    EXPECT_EQ(Build(row, 16, 0).back, "2.22.22.22.2");
    row.repeatRows = 1;  // the step count moves to the bitmap's row 0 again
    EXPECT_EQ(Build(row, 16, 0).back, "2.22.22.22.2");
    row.Steps({7, 5, 3});
    EXPECT_EQ(Build(row, 16, 0).back, ".2..2..2..2.");

    row.oneByOne.width = 0;
    EXPECT_EQ(Build(row, 16, 0).back, "............") << "a bitmap without columns";
}

TEST(BackingPlans, TheThreeColourPatternNeedsThreeSteps) {
    for (const std::vector<std::uint8_t>& steps :
         {std::vector<std::uint8_t>{7, 5}, std::vector<std::uint8_t>{7, 5, 3, 2}}) {
        JacquardRow row = RowOfValue(20);
        row.Steps(steps);
        EXPECT_EQ(CompileFailure([&] { Build(row, 20, 0); }), (Failed{15, {BackingPlansUserRow}}));
    }
    JacquardRow row = RowOfValue(20);
    row.Steps({7, 5, 3});
    row.intarsiaColors = {7, 5, 3, 7, 5, 3, 7, 5, 3, 7, 5, 3};
    // Colour 3 stands two steps ahead of step 0: tucked on both beds.
    EXPECT_EQ(Build(row, 20, 0), (BackingPlansPlans{"..4..4..4..4", ".25.25.25.25"}));
}

}  // namespace
