/*
 * Checks how a row of cable colours becomes racking colours, racking codes and pass marks. Tables
 * of small rows go through ConvertCableLine, which rewrites the row in place, and
 * PlanCableRacking, which fills separate code and mark lines. Both answer 0 or the one-based
 * column of a fault, so several tests put the same row through both and compare. The later tests
 * cover AnyRacks, widths that disagree with their spans, and the two static helpers that split a
 * row by its marks and give cable colours back.
 */
#include "cntcompiler/engine/CableCrossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pellok {
namespace {

using Row = std::vector<std::uint8_t>;

CompileSettings SettingsWith(bool oneByOneConversion) {
    CompileSettings settings;
    settings.oneByOneConversion = oneByOneConversion;
    return settings;
}

// Each object is built from the one declared above it, so the order of the three members is also
// the order they must be initialised in; moving settings below state would hand the state an
// unbuilt object.
struct Cables {
    explicit Cables(bool oneByOneConversion = false)
        : settings(SettingsWith(oneByOneConversion)), state(settings, false), crossings(state) {}

    CompileSettings settings;
    CompileState state;
    CableCrossings crossings;
};

int CableCrossingsWidth(const Row& row) {
    return static_cast<int>(row.size());
}

// The answer is 0 for a well-formed row, otherwise the column of the fault counted from 1, so a
// fault at the first needle still differs from success.
struct CableCrossingsPlan {
    int answer;
    Row codes;
    Row marks;
};

CableCrossingsPlan PlanOf(const CableCrossings& crossings, const Row& row) {
    // Both lines start as 0xEE, a value that no expected row holds inside the width, so a needle
    // the plan fails to write shows up in the comparison.
    CableCrossingsPlan plan{0, Row(row.size(), 0xEE), Row(row.size(), 0xEE)};
    plan.answer = crossings.PlanCableRacking(row, CableCrossingsWidth(row), plan.codes, plan.marks);
    return plan;
}

TEST(CableCrossings, EveryCrossingPairTakesItsFamilies) {
    // Left run of 3 and right run of 2: the left run moves 2 needles, the
    // right run 3, so every family's second and third colour.
    struct Case {
        std::uint8_t left;
        std::uint8_t right;
        std::uint8_t leftColour;
        std::uint8_t rightColour;
        // True where the left run is marked 1. The right run's marks are 0 throughout this table,
        // so a false case expects no mark at all.
        bool leftRunFirstPass;
    };
    const Case cases[] = {
        {18, 29, 208, 63, true},  {19, 49, 208, 63, true},  {29, 18, 72, 202, false},
        {49, 19, 72, 202, false}, {38, 39, 52, 216, true},  {58, 59, 52, 216, true},
        {39, 38, 222, 43, false}, {59, 58, 222, 43, false}, {28, 39, 72, 216, true},
        {48, 59, 72, 216, true},  {39, 28, 222, 63, false}, {59, 48, 222, 63, false},
        {28, 29, 72, 63, true},   {29, 28, 72, 63, false},  {48, 49, 72, 63, true},
        {49, 48, 72, 63, false},  {29, 38, 72, 43, false},  {49, 58, 72, 43, false},
        {38, 29, 52, 63, true},   {58, 49, 52, 63, true},
    };
    const Cables cables;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.left} << "/" << int{c.right});
        // A left run moves by the distance between the two runs' last needles, here 5 - 3 = 2, and
        // a right run by the distance between their first needles, here 4 - 1 = 3.
        const Row original{0, c.left, c.left, c.left, c.right, c.right, 0};

        // The conversion overwrites the cable colours, so it works on a copy and the plan below
        // still gets them unchanged.
        Row row = original;
        EXPECT_EQ(cables.crossings.ConvertCableLine(row, CableCrossingsWidth(row)), 0);
        const std::uint8_t l = c.leftColour;
        const std::uint8_t r = c.rightColour;
        EXPECT_EQ(row, (Row{0, l, l, l, r, r, 0}));

        // Every family's second colour codes 11, its third 10.
        const CableCrossingsPlan plan = PlanOf(cables.crossings, original);
        EXPECT_EQ(plan.answer, 0);
        EXPECT_EQ(plan.codes, (Row{0, 11, 11, 11, 10, 10, 0}));
        const std::uint8_t m = c.leftRunFirstPass ? 1 : 0;
        EXPECT_EQ(plan.marks, (Row{0, m, m, m, 0, 0, 0}));
    }
}

TEST(CableCrossings, ConvertCableLineRewritesWellFormedRows) {
    struct Case {
        Row row;
        Row converted;
    };
    // Within a family the colour rises by one for each needle moved. In the third row the left run
    // moves 1 needle and takes 207, while the right run moves 3 and takes 63, two above its
    // family's 61. Seven needles is the furthest move, giving 213 and 67.
    const Case cases[] = {
        {{0, 0, 18, 18, 29, 29, 0}, {0, 0, 208, 208, 62, 62, 0}},
        {{29, 28}, {71, 61}},
        {{0, 0, 18, 18, 18, 29, 0}, {0, 0, 207, 207, 207, 63, 0}},
        {{3, 1, 2}, {3, 1, 2}},
        // A pair without a family stays, and the search goes on after it.
        {{18, 19, 0, 29, 28}, {18, 19, 0, 71, 61}},
        // The longest runs and the widest gap, which may hold other colours.
        {{18, 18, 18, 18, 18, 18, 18, 29}, {207, 207, 207, 207, 207, 207, 207, 67}},
        {{18, 29, 29, 29, 29, 29, 29, 29}, {213, 61, 61, 61, 61, 61, 61, 61}},
        {{18, 1, 1, 1, 1, 1, 1, 29}, {213, 1, 1, 1, 1, 1, 1, 67}},
    };
    const Cables cables;
    for (const auto& c : cases) {
        Row row = c.row;
        EXPECT_EQ(cables.crossings.ConvertCableLine(row, CableCrossingsWidth(row)), 0);
        EXPECT_EQ(row, c.converted);
    }
}

TEST(CableCrossings, MalformedCrossingsAnswerTheirColumn) {
    struct Case {
        const char* what;
        Row row;
        int column;
    };
    // The limit of 7 applies to both moves. In the last row the right run starts only 6 needles
    // after the left one, but it ends at index 8 while the left run ends at index 0, so the left
    // run would have to move 8.
    const Case cases[] = {
        {"left run of 8", {0, 18, 18, 18, 18, 18, 18, 18, 18, 29}, 2},
        {"left run reaches the last needle", {0, 18, 18}, 2},
        {"no right run", {18, 18, 0, 0}, 1},
        {"own colour after a gap", {18, 0, 18, 29}, 3},
        {"right run of 8", {18, 29, 29, 29, 29, 29, 29, 29, 29, 0}, 1},
        {"right run 8 needles away", {18, 0, 0, 0, 0, 0, 0, 0, 29, 0}, 1},
        {"right run ends too far", {18, 0, 0, 0, 0, 0, 29, 29, 29, 0}, 1},
    };
    const Cables cables;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Row row = c.row;
        EXPECT_EQ(cables.crossings.ConvertCableLine(row, CableCrossingsWidth(row)), c.column);
        // The plan gets the untouched row of the table, since the conversion had its own copy, and
        // must find the fault at the same column.
        EXPECT_EQ(PlanOf(cables.crossings, c.row).answer, c.column);
    }
}

// A non-zero answer does not mean an unchanged row: the crossing at the first two needles is
// already rewritten when the run at index 3 reaches the end of the row and gives column 4.
TEST(CableCrossings, PairsBeforeAFaultStayConverted) {
    const Cables cables;
    Row row{29, 28, 0, 18, 18};
    EXPECT_EQ(cables.crossings.ConvertCableLine(row, CableCrossingsWidth(row)), 4);
    EXPECT_EQ(row, (Row{71, 61, 0, 18, 18}));
}

TEST(CableCrossings, OneByOneConversionCountsEveryOtherNeedle) {
    struct Case {
        const char* what;
        Row row;
        Row converted;
        int answer;
    };
    // Runs step by two needles, but moves are still counted in single needles. In the first row
    // the last needles lie at 2 and 6 and the first ones at 0 and 4, so both runs move 4 and take
    // 210 and 64. A run of 4 puts the first needles 8 apart, which is too far, so that row stays
    // as it is.
    const Case cases[] = {
        {"runs of 2", {18, 0, 18, 0, 29, 0, 29, 0}, {210, 0, 210, 0, 64, 0, 64, 0}, 0},
        {"run of 3", {18, 0, 18, 0, 18, 0, 29, 0}, {208, 0, 208, 0, 208, 0, 66, 0}, 0},
        {"run of 4", {18, 0, 18, 0, 18, 0, 18, 0, 29, 0}, {18, 0, 18, 0, 18, 0, 18, 0, 29, 0}, 1},
        {"the needles between are not in the run", {18, 18, 18, 0, 29}, {208, 18, 208, 0, 64}, 0},
        {"the left run is one of every other cable colour",
         {49, 0, 48, 0, 49, 0},
         {49, 0, 72, 0, 62, 0},
         0},
    };
    const Cables cables(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Row row = c.row;
        EXPECT_EQ(cables.crossings.ConvertCableLine(row, CableCrossingsWidth(row)), c.answer);
        EXPECT_EQ(row, c.converted);
    }
}

TEST(CableCrossings, OneByOnePlanningLooksOnlyAtEveryOtherNeedleFromTheFirstStitch) {
    const Cables cables(true);
    // The first stitch is at index 0, so planning looks at indices 0, 2 and 4 and misses the cable
    // colours at 1 and 3, which keep their own code 1. The conversion below does pair them, each
    // moving 2 needles.
    const Row original{5, 18, 0, 29, 0, 0};

    const CableCrossingsPlan plan = PlanOf(cables.crossings, original);
    EXPECT_EQ(plan.answer, 0);
    EXPECT_EQ(plan.codes, (Row{0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(plan.marks, Row(6, 0));

    Row row = original;
    EXPECT_EQ(cables.crossings.ConvertCableLine(row, CableCrossingsWidth(row)), 0);
    EXPECT_EQ(row, (Row{5, 208, 0, 62, 0, 0}));
}

TEST(CableCrossings, PlanCableRackingGivesCodesAndPassesAndKeepsTheRow) {
    struct Case {
        Row row;
        Row codes;
        Row marks;
    };
    // A code depends on the whole crossing and not only on the colour: two runs that both move 2
    // needles get 11 and 12 and share pass 0, while two that both move 1 get 13 and 14 in separate
    // passes.
    const Case cases[] = {
        {{0, 0, 18, 18, 18, 29, 0}, {0, 0, 13, 13, 13, 10, 0}, {0, 0, 1, 1, 1, 0, 0}},
        {{0, 0, 18, 18, 29, 29, 0}, {0, 0, 11, 11, 12, 12, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {{29, 28}, {13, 14}, {0, 1}},
        // Colours outside a crossing keep their own codes.
        {{21, 18, 19, 60}, {13, 1, 1, 15}, {0, 0, 0, 0}},
    };
    const Cables cables;
    for (const auto& c : cases) {
        const Row row = c.row;
        const CableCrossingsPlan plan = PlanOf(cables.crossings, row);
        EXPECT_EQ(plan.answer, 0);
        EXPECT_EQ(plan.codes, c.codes);
        EXPECT_EQ(plan.marks, c.marks);
        EXPECT_EQ(row, c.row);
    }
}

// A row racks exactly when its plan holds a racking code; a racked colour
// beyond the width counts for nothing.
TEST(CableCrossings, AnyRacksWhereThePlanHoldsACode) {
    const Cables cables;
    for (const Row& row : {Row{0, 0, 18, 18, 18, 29, 0}, Row{29, 28}, Row{21, 18, 19, 60},
                           Row{1, 1, 1, 1}, Row{0, 0}, Row{}}) {
        const CableCrossingsPlan plan = PlanOf(cables.crossings, row);
        // This relies on the plan overwriting its 0xEE filling, because a leftover would count as
        // a code and make the row look racked.
        const bool planned =
            std::ranges::any_of(plan.codes, [](std::uint8_t code) { return code != 0; });
        EXPECT_EQ(cables.crossings.AnyRacks(row, CableCrossingsWidth(row)), planned);
    }
    EXPECT_FALSE(cables.crossings.AnyRacks(Row{1, 1, 21}, 2));
    EXPECT_TRUE(cables.crossings.AnyRacks(Row{1, 1, 21}, 3));
}

TEST(CableCrossings, WidthsStayInsideTheirSpans) {
    const Cables cables;

    // The cable colours after the span are out of the row.
    Row buffer{0, 18, 29, 29};
    // A width of 100 is cut to the two needles of the span, which leaves the 18 as the last needle
    // without a right run, hence column 2.
    EXPECT_EQ(cables.crossings.ConvertCableLine(std::span(buffer).first(2), 100), 2);
    EXPECT_EQ(buffer, (Row{0, 18, 29, 29}));

    Row row{0, 18, 29, 0};
    EXPECT_EQ(cables.crossings.ConvertCableLine(row, 2), 2);
    // A negative width reads as an empty row, which has no fault.
    EXPECT_EQ(cables.crossings.ConvertCableLine(row, -1), 0);
    EXPECT_EQ(row, (Row{0, 18, 29, 0}));

    // Lines shorter than the row bound the planned width.
    Row codes(3, 0xEE);
    Row marks(3, 0xEE);
    // The shortest of the row, codes and marks decides, here 2, so the third mark stays 0xEE
    // although its span has room for it. The codes before the fault are written even though the
    // answer is not 0.
    EXPECT_EQ(
        cables.crossings.PlanCableRacking(row, CableCrossingsWidth(row), std::span(codes).first(2),
                                          std::span(marks).first(3)),
        2);
    EXPECT_EQ(codes, (Row{0, 1, 0xEE}));
    EXPECT_EQ(marks, (Row{0, 0, 0xEE}));
}

TEST(CableCrossings, SplitCablePassKeepsTheNeedlesOfOnePass) {
    const Row source{18, 29, 5, 7, 9};
    const Row marks{1, 0, 1, 0, 1};
    Row first(5, 0xEE);
    Row second(5, 0xEE);

    // Needles whose mark equals the wanted pass keep their colour and the others become 0, whether
    // or not the colour is a cable one. Index 4 lies beyond the width and is left alone.
    CableCrossings::SplitCablePass(4, source, first, 1, marks);
    CableCrossings::SplitCablePass(4, source, second, 0, marks);

    EXPECT_EQ(first, (Row{18, 0, 5, 0, 0xEE}));
    EXPECT_EQ(second, (Row{0, 29, 0, 7, 0xEE}));
}

TEST(CableCrossings, RestoreCableColorsGivesBackOnlyCableColours) {
    // Changed to a cable colour, empty, changed, unchanged, source not a
    // cable colour, already the same, beyond the width.
    Row target{208, 0, 62, 3, 5, 18, 208};
    const Row source{18, 18, 29, 3, 7, 18, 18};

    CableCrossings::RestoreCableColors(target, source, 6);

    EXPECT_EQ(target, (Row{18, 0, 29, 3, 5, 18, 208}));
}

}  // namespace
}  // namespace pellok
