/*
 * Checks how a definition takes in columns and what it derives from them: its colours, keys, flags
 * and one property for each pair of colour and key. The later tests use such definitions to match
 * rows by colour and key and to turn through the keys, and the last one decodes single
 * function-line values.
 */
#include "compiler/tests/PackageRecords.h"

#include <gtest/gtest.h>

namespace {

using compile::tagPackageDefinition;
using compile::tagPackageProperty;
using compiletest::Act;
using compiletest::Column;
using compiletest::Definition;

using compiletest::kPackageA;
using compiletest::kPackageB;

// Colour A has the cycles 0, 1, 2, 0, which gives one left, two repeating and one right column;
// colour B has fixed columns only. A holds keys 1 and 2 and B holds key 1, hence three properties.
TEST(PackageDefinition, AnalyseCountsEachColumnOnceForEachOfItsKeys) {
    std::vector<compile::tagPackageColor> columns{
        Column(kPackageA, 0, {Act(3, 1, 1), Act(4, 1, 1), Act(5, 2, 2)}),
        Column(kPackageA, 1, {Act(3, 1, 1), Act(4, 1, 1), Act(5, 2, 2)}),
        Column(kPackageA, 2, {Act(3, 1, 1), Act(4, 1, 1, 12), Act(5, 2, 2)}),
        Column(kPackageA, 0, {Act(3, 1, 1), Act(4, 1, 1), Act(5, 2, 2)}),
        Column(kPackageB, 0, {Act(3, 1, 1)}),
        Column(kPackageB, 0, {Act(3, 1, 1)}),
    };
    // One action with intarsia is enough to set the flag, and it must leave the jacquard flag
    // alone.
    columns[1].actions[0].intarsia = 4;
    tagPackageDefinition definition = Definition(2, std::move(columns));

    EXPECT_EQ(definition.colours, (std::vector<std::uint8_t>{kPackageA, kPackageB}));
    EXPECT_EQ(definition.keys, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(definition.hasIntarsia);
    EXPECT_FALSE(definition.hasJacquard);
    EXPECT_EQ(definition.columns[3].index, 3);
    ASSERT_EQ(definition.properties.size(), 3u);

    const tagPackageProperty& a1 = *definition.FindProperty(kPackageA, 1);
    EXPECT_EQ(a1.leftCount, 1);
    EXPECT_EQ(a1.repeatCount, 2);
    EXPECT_EQ(a1.rightCount, 1);
    EXPECT_TRUE(a1.kind2) << "a repeating column of cycle 2";
    EXPECT_FALSE(a1.fixed);
    // Two of the first column's three actions have key 1; the other columns of the colour do not
    // add to the count.
    EXPECT_EQ(a1.actionCount, 2);
    EXPECT_EQ(a1.delayClass, 0) << "the creating column has no step";
    // Step 12 gives this column class 2, yet the property keeps the class of the colour's first
    // column.
    EXPECT_EQ(definition.columns[2].GetDelayClass(1), 2);

    const tagPackageProperty& b1 = *definition.FindProperty(kPackageB, 1);
    EXPECT_EQ(b1.leftCount, 0) << "without repeating columns every column repeats";
    EXPECT_EQ(b1.repeatCount, 2);
    EXPECT_EQ(definition.columns[4].cycle, 1);
    EXPECT_EQ(definition.columns[0].cycle, 0) << "the other colour keeps its fixed columns";
}

// The marker 1 allows one colour. A refused column must neither use up that count nor be stored,
// while a second column of a known colour is accepted and gets the next index.
TEST(PackageDefinition, AddColorTakesMacroColoursUpToItsColourCount) {
    tagPackageDefinition definition;
    definition.Init(1, 0);
    EXPECT_FALSE(definition.AddColor(Column(5, 0, {})));
    EXPECT_TRUE(definition.AddColor(Column(kPackageA, 0, {})));
    EXPECT_TRUE(definition.AddColor(Column(kPackageA, 1, {})));
    EXPECT_FALSE(definition.AddColor(Column(kPackageB, 0, {}))) << "one colour only";
    EXPECT_EQ(definition.columns.size(), 2u);
    EXPECT_EQ(definition.columns[1].index, 1);
}

// Key 0 matches although the exact definition holds only key 1, so 0 asks for no particular key.
// Partial matching lets the row have extra colours but still needs all of the definition's. Kind 2
// turns this round: the row may lack colours but may not bring new ones.
TEST(PackageDefinition, MatchesRowByItsColoursAndKeys) {
    const tagPackageDefinition exact =
        Definition(2, {Column(kPackageA, 1, {Act(3, 1, 1)}), Column(kPackageB, 1, {Act(3, 1, 1)})});
    const tagPackageDefinition fixedKind =
        Definition(8, {Column(191, 0, {Act(3, 1)}), Column(192, 0, {Act(3, 1)})}, 2);
    const struct {
        const char* name;
        const tagPackageDefinition& definition;
        std::vector<std::uint8_t> row;
        std::uint8_t key;
        bool partial;
        bool matches;
    } cases[] = {
        {"the same colours", exact, {kPackageB, kPackageA}, 0, false, true},
        {"a key it has", exact, {kPackageA, kPackageB}, 1, false, true},
        {"a key it lacks", exact, {kPackageA, kPackageB}, 2, false, false},
        {"fewer colours", exact, {kPackageA}, 0, false, false},
        {"more colours", exact, {kPackageA, kPackageB, 132}, 0, false, false},
        {"more colours, partial", exact, {kPackageA, 132, kPackageB}, 0, true, true},
        {"fewer colours, partial", exact, {kPackageA}, 0, true, false},
        {"a key it lacks, partial", exact, {kPackageA, kPackageB}, 2, true, false},
        {"kind 2, fewer colours", fixedKind, {191}, 0, false, true},
        {"kind 2, a colour it lacks", fixedKind, {191, 193}, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.definition.MatchesRow(c.row, c.key, c.partial), c.matches) << c.name;
    }
}

// Three keys in one column make three properties, so the fourth call wraps to the first. The two
// peeks before it show that looking leaves the index alone.
TEST(PackageDefinition, NextKeyTurnsThroughThePropertiesAndPeekKeyLooks) {
    tagPackageDefinition definition =
        Definition(1, {Column(kPackageA, 1, {Act(3, 1, 1), Act(4, 1, 2), Act(5, 1, 3)})});
    EXPECT_EQ(definition.PeekKey(), 1);
    EXPECT_EQ(definition.PeekKey(), 1);
    std::vector<std::uint8_t> keys;
    for (int row = 0; row < 4; ++row) {
        keys.push_back(definition.NextKey());
    }
    EXPECT_EQ(keys, (std::vector<std::uint8_t>{1, 2, 3, 1}));
    EXPECT_EQ(tagPackageDefinition().NextKey(), 0) << "no properties";
}

// Values 4 and 14 step equally far and differ only in delay class. Step 10 is the last of class 1,
// and a shift of 10 is zero because its last digit is.
TEST(PackageDefinition, ShiftsAndStepsFromTheirFunctionLineValues) {
    EXPECT_EQ(compile::tagPackageAction::ShiftOf(3), 3);
    EXPECT_EQ(compile::tagPackageAction::ShiftOf(10), 0);
    EXPECT_EQ(compile::tagPackageAction::ShiftOf(13), -3);
    EXPECT_EQ(Act(3, 1, 0, 4).StepValue(), 4);
    EXPECT_EQ(Act(3, 1, 0, 10).DelayClass(), 1);
    EXPECT_EQ(Act(3, 1, 0, 14).DelayClass(), 2);
    EXPECT_EQ(Act(3, 1, 0, 14).StepValue(), 4);
}

}  // namespace
