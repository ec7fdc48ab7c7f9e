/*
 * Lays out small definitions on a 20-column canvas and compares the cells they land on, covering
 * the plain, shifted and mirrored tilings, the wait of a fixed column and the cut at the canvas
 * edge. The helper takes the definition's first property and leaves both base rows at 0, so the
 * expected rows count from the run's own start.
 */
#include "compiler/packages/PackageRunLayout.h"
#include "compiler/tests/PackageRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using compile::tagPackageDefinition;
using compiletest::Act;
using compiletest::Column;
using compiletest::Definition;

using compiletest::kPackageA;
constexpr std::uint32_t kCanvasWidth = 20;

using Cell = std::tuple<std::uint64_t, std::uint32_t, std::uint8_t>;  // row, column, knit

// Where the knit colours of a run of `length` cells from `first` land,
// by row and column.
std::vector<Cell> LayOut(const tagPackageDefinition& definition, std::uint32_t first,
                         std::uint32_t length, std::uint32_t phase = 0) {
    const compile::tagPackageProperty& property = definition.properties.front();
    std::vector<Cell> cells;
    for (const compile::PackagePlacement& placement :
         compile::LayOutPackageRun({.definition = definition,
         .property = property,
         .phase = phase,
         .firstColumn = first,
         .length = length},
                                   kCanvasWidth)) {
        cells.emplace_back(placement.row, placement.column, placement.action->knit);
    }
    // Sorting drops the writing order, so two placements on one cell would both show up, and these
    // tests do not tell which one wins.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The run of 5 from column 2 leaves columns 3 to 5 as its middle, and the single repeating column
// fills each of them.
TEST(PackageRunLayout, FixedColumnsAtTheEndsAndTheRepeatingOnesBetween) {
    // Mode digit 1: the middle is tiled plainly.
    const tagPackageDefinition definition =
        Definition(101, {Column(kPackageA, 0, {Act(3, 1)}), Column(kPackageA, 1, {Act(3, 2)}),
                         Column(kPackageA, 0, {Act(3, 3)})});
    EXPECT_EQ(LayOut(definition, 2, 2), (std::vector<Cell>{{0, 2, 1}, {0, 3, 3}}))
        << "a run as long as its fixed columns has no middle";
    EXPECT_EQ(LayOut(definition, 2, 5),
              (std::vector<Cell>{{0, 2, 1}, {0, 3, 2}, {0, 4, 2}, {0, 5, 2}, {0, 6, 3}}));
}

// Two fixed columns become a repeat of 2. In the second run the phase 2 lies before the start at
// 3, so column 3 takes the second column and column 4 the first, together with its second action
// on row 1.
TEST(PackageRunLayout, WithoutRepeatingColumnsAllColumnsRepeatInStepWithThePhase) {
    const tagPackageDefinition definition = Definition(
        101, {Column(kPackageA, 0, {Act(3, 1), Act(4, 7)}), Column(kPackageA, 0, {Act(3, 2)})});
    EXPECT_EQ(LayOut(definition, 0, 5), (std::vector<Cell>{{0, 0, 1},
                                                           {0, 1, 2},
                                                           {0, 2, 1},
                                                           {0, 3, 2},
                                                           {0, 4, 1},
                                                           {1, 0, 7},
                                                           {1, 2, 7},
                                                           {1, 4, 7}}));
    EXPECT_EQ(LayOut(definition, 3, 2, 2), (std::vector<Cell>{{0, 3, 2}, {0, 4, 1}, {1, 4, 7}}))
        << "column 2 is the phase: the first column's place";
}

// The middle is 3 cells long, so knit 5 climbs through rows 0 to 2. The fixed column's stepped
// action, knit 7, is never placed; it reserves the 4 rows counted here, and knit 8 follows on row
// 4.
TEST(PackageRunLayout, TheShiftedTilingClimbsByTheRowStepAndTheFixedColumnWaits) {
    // Mode digit 0, a stepped repeating column with row step 1, and a right
    // fixed column whose second action follows the climb.
    const tagPackageDefinition definition =
        Definition(1, {Column(kPackageA, 1, {Act(3, 5, 0, 1)}, 1),
                       Column(kPackageA, 0, {Act(3, 7, 0, 1), Act(4, 8)})});
    ASSERT_EQ(definition.properties.front().delayClass, 1);
    EXPECT_EQ(compile::DelayedRowCount(definition, definition.properties.front(), 3, 3), 4)
        << "row step 1 x ((3 - 1 + 1) / 1) + 1";
    EXPECT_EQ(LayOut(definition, 0, 4),
              (std::vector<Cell>{{0, 0, 5}, {1, 1, 5}, {2, 2, 5}, {4, 3, 8}}));
}

// Five cells do not divide by a repeat of 2, so the end at which the tiling starts shows: the
// first column begins at the left, or the last column at the right.
TEST(PackageRunLayout, KindTwoColumnsTileTheMiddleFromItsRightEnd) {
    const auto tiled = [](std::uint8_t cycle) {
        // Cells start as 0, so one that the tiling missed would fail the comparison.
        std::vector<std::uint8_t> knit(5);
        for (const auto& [row, column, colour] :
             LayOut(Definition(1, {Column(kPackageA, cycle, {Act(3, 5)}),
                                   Column(kPackageA, cycle, {Act(3, 6)})}),
                    0, 5)) {
            knit[column] = colour;
        }
        return knit;
    };
    EXPECT_EQ(tiled(1), (std::vector<std::uint8_t>{5, 6, 5, 6, 5})) << "shifted";
    EXPECT_EQ(tiled(2), (std::vector<std::uint8_t>{6, 5, 6, 5, 6})) << "mirrored";
}

// The run covers columns 17 to 19 and a shift of 2 moves them to 19, 20 and 21, of which only 19
// is on the canvas.
TEST(PackageRunLayout, ShiftsPastTheCanvasAreLeftOut) {
    const tagPackageDefinition definition =
        Definition(1, {Column(kPackageA, 1, {Act(3, 5, 0, 0, 2)})});
    EXPECT_EQ(LayOut(definition, kCanvasWidth - 3, 3),
              (std::vector<Cell>{{0, kCanvasWidth - 1, 5}}));
}

}  // namespace
