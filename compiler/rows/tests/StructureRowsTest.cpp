#include "compiler/tests/DriverFixture.h"
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using compiletest::DriverPattern;

using compiletest::KnitWidth;
constexpr std::uint8_t StructureRow = 101;
using compiletest::BackKnit;
using compiletest::FrontKnit;

// A pattern of jersey whose rows run the structure steps `steps` names
// (0 for a plain row).
DriverPattern StructurePattern(const std::vector<std::uint8_t>& steps) {
    DriverPattern pattern(KnitWidth, static_cast<std::uint32_t>(steps.size()));
    for (std::uint32_t row = 0; row < steps.size(); ++row) {
        if (steps[row] != 0) {
            pattern.Func(row, 14, 1, StructureRow);
            pattern.Func(row, 14, 2, steps[row]);
        }
    }
    return pattern;
}

// The front PAT lines each row knitted, in the order they were made.
std::map<std::uint32_t, std::vector<std::string>> LinesByRow(const DriverPattern& pattern) {
    const std::vector<std::string> lines = pattern.PatLines();
    std::map<std::uint16_t, std::uint32_t> rowOfLine;
    for (const auto& page : pattern.core->Pages().Emitted()) {
        for (int system = 1; system <= 2; ++system) {
            if (const std::uint16_t line = page.GetPatLine(system, true); line != 0) {
                rowOfLine[line] = page.GetSourceRow(system, true);
            }
        }
    }
    std::map<std::uint32_t, std::vector<std::string>> byRow;
    for (const auto& [line, row] : rowOfLine) {
        byRow[row].push_back(lines[line]);
    }
    return byRow;
}

using StructureRowsLines = std::vector<std::string>;

TEST(StructureRows, EachStepKnitsItsOwnWorkAndNothingElse) {
    DriverPattern pattern =
        StructurePattern({0, 121, 122, 124, 125, 127, 137, 139, 142, 128, 112, 0});
    // Colour 254 has no loop rule (option 43 = 0): it knits plain.
    pattern.pattern.Knit(4, {254, 254, 254, 254});
    // Special colours where their bed holds a loop: the back holds none.
    pattern.pattern.Knit(6, {15, 17, 249, 100, 110});
    pattern.pattern.options[compile::OptionIntarsiaFallTimes] = 3;
    // The connect pass of 112 even under function line 4 item 1.
    pattern.Func(10, 4, 1, 1);
    pattern.KnitRow(11, BackKnit);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();

    const std::map<std::uint32_t, StructureRowsLines> byRow = LinesByRow(pattern);
    const std::map<std::uint32_t, StructureRowsLines> expected{
        {0, {"111111111111"}},
        {1, {"111111111111"}},
        {2, {"111111111111"}},
        // 124: every needle already holds a loop; 127, 139: nothing moves;
        // 128 names no step.
        {4, {"ffff11111111"}},
        // The single transfer of 100, then the stitches three times.
        {6, {"...4........", "4.4..1111111", "4.4..1111111", "4.4..1111111"}},
        {8, {"111111111111"}},
        {10, {"444444444444"}},
        {11, {"222222222222"}},
    };
    EXPECT_EQ(byRow, expected);
}

TEST(StructureRows, TheMarkerStepsTuckTheirMarkerNeedles) {
    DriverPattern pattern = StructurePattern({0, 131, 132, 0});
    for (const std::uint32_t row : {1U, 2U}) {
        pattern.pattern.Knit(row, std::vector<std::uint8_t>(KnitWidth, 253));
    }
    pattern.pattern.options[compile::OptionIntarsiaIn] = 3;
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // Every third needle from the yarn's side tucks, front and back in turn,
    // the rest float; the far edge takes the edge tuck.
    const std::map<std::uint32_t, StructureRowsLines> expected{
        {0, {"111111111111"}},
        {1, {"4..5..4..5.f"}},
        {2, {"f4..5..4..5."}},
        {3, {"111111111111"}},
    };
    EXPECT_EQ(LinesByRow(pattern), expected);
}

TEST(StructureRows, CastOnTakesEveryOtherEmptyNeedleAndTucksWhereLoopsStand) {
    struct Case {
        std::int32_t tuckInterval;
        StructureRowsLines secondRow;
    };
    // Row 0 knits needles 0 to 5 only; row 1 casts on from needle 6.
    for (const Case& c : {Case{2, {"f.....1.1.1f", "f4.4.4.....f"}},
                          // No interval: only the end needles knit plain.
                          Case{0, {"f.....1.1.1f", "f..........f"}}}) {
        SCOPED_TRACE(c.tuckInterval);
        DriverPattern pattern = StructurePattern({124, 124, 0});
        pattern.pattern.Knit(0, std::vector<std::uint8_t>(6, FrontKnit));
        pattern.pattern.Knit(0, std::vector<std::uint8_t>(6, 0), 6);
        pattern.pattern.options[compile::OptionJacquardTuckInterval] = c.tuckInterval;
        ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
        const std::map<std::uint32_t, StructureRowsLines> byRow = LinesByRow(pattern);
        // An empty bed: never the first or last needle, never two neighbours.
        EXPECT_EQ(byRow.at(0), (StructureRowsLines{"f1.1.1......", "f....f......"}));
        EXPECT_EQ(byRow.at(1), c.secondRow);
    }
}

class ResolveEngine : public compiletest::KnitRowCore {
public:
    ResolveEngine() : KnitRowCore(KnitWidth, 1) {
        core->Pages().FrontNeedleTable().Alloc(KnitWidth);
        core->Pages().BackNeedleTable().Alloc(KnitWidth);
        // Needle 0 holds loops on both beds, 1 on the front, 2 none.
        // Yarn 1 knits the row from the left.
        Park(1, 1);
        Func(0, 15, 1, 1);
        core->Pages().BackNeedleTable().SetState(0, 1);
        core->Pages().FrontNeedleTable().SetState(0, 1);
        core->Pages().FrontNeedleTable().SetState(1, 1);
    }

    std::vector<std::uint8_t> Resolve(std::int32_t rule, std::uint8_t weaveMode2) {
        Option(compile::OptionTieColor, rule);
        Func(0, 14, 1, StructureRow);
        Func(0, 14, 2, weaveMode2);
        core->Planner().SetRowWeaveMode();
        core->Planner().PassColors() = Pass({254, 254, 254});
        core->Stitching().PassColorsCopy() = core->Planner().PassColors();
        core->Structure().StructureResolve254();
        return {core->Planner().PassColors().begin(), core->Planner().PassColors().begin() + 3};
    }
};

TEST(StructureRows, TheLoopsAndOption43ResolveColour254) {
    struct Case {
        std::int32_t rule;
        std::uint8_t weaveMode2;
        std::vector<std::uint8_t> codes;
    };
    const std::vector<Case> cases{
        {0, 125, {16, 16, 16}}, {1, 125, {5, 4, 16}}, {5, 136, {5, 4, 16}},
        {2, 125, {9, 8, 16}},   {4, 135, {9, 8, 16}}, {4, 126, {5, 4, 16}},
        {7, 125, {5, 4, 16}},   {7, 136, {9, 8, 16}}, {8, 125, {254, 254, 254}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " " << int{c.weaveMode2});
        ResolveEngine engine;
        EXPECT_EQ(engine.Resolve(c.rule, c.weaveMode2), c.codes);
    }
}

TEST(StructureRows, TheSingleTransfersAloneUnderFunctionLine3) {
    DriverPattern pattern = StructurePattern({0, 121, 0});
    pattern.pattern.Knit(1, {100, FrontKnit});
    pattern.Func(1, 3, 1, 1);
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    EXPECT_EQ(LinesByRow(pattern).at(1), StructureRowsLines{"4..........."});
}

}  // namespace
