/*
 * Takes one row of intarsia carriers through the steps that end in needle plans and carrier
 * entries. FindBlocks cuts the row into runs, FormGroup shares the runs out over two masks, and
 * IntarsiaBlockPlan turns the blocks of one mask into a plan with a byte per needle, from which
 * AddRuns writes entries. Masks name blocks by their index in the list, so the list's order
 * matters throughout.
 */
#include "cntcompiler/routine/IntarsiaBlocks.h"

#include "cntcompiler/tests/StitchColours.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellok::intarsia {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Blocks = std::vector<tagIntarsiaBlock>;

using test::Jersey;
constexpr std::uint8_t Link = 244;  // links of front stitches; 245 for the back

// A block's start is the needle the scan meets first, so downwards it exceeds the end: carrier 3
// on needles 1 and 2 gives {2, 1, 3} upwards and {1, 2, 3} downwards. Empty needles at the row's
// ends give no block, but a gap between two carriers does.
TEST(IntarsiaBlocks, BlocksAreRunsOfOneCarrierInScanOrder) {
    struct Case {
        const char* name;
        Bytes row;
        bool upwards;
        int step;
        Bytes grouped;
        Blocks blocks;  // {end, start, carrier}
    };
    const Case cases[] = {
        {.name = "upwards",
         .row = {0, 3, 3, 5, 5, 5, 3, 0},
         .upwards = true,
         .step = 1,
         .grouped = {},
         .blocks = {{2, 1, 3}, {5, 3, 5}, {6, 6, 3}}},
        {.name = "downwards",
         .row = {0, 3, 3, 5, 5, 5, 3, 0},
         .upwards = false,
         .step = 1,
         .grouped = {},
         .blocks = {{6, 6, 3}, {3, 5, 5}, {1, 2, 3}}},
        {.name = "a gap without carrier is a block of its own",
         .row = {3, 0, 0, 5},
         .upwards = true,
         .step = 1,
         .grouped = {},
         .blocks = {{0, 0, 3}, {2, 1, 0}, {3, 3, 5}}},
        {.name = "a grouped carrier compares as 10: each needle starts a block",
         .row = {5, 5, 3},
         .upwards = true,
         .step = 1,
         .grouped = {5, 0, 0, 0, 0, 0},
         .blocks = {{0, 0, 5}, {1, 1, 5}, {2, 2, 3}}},
        {.name = "a grouped carrier 10 stays one block",
         .row = {10, 10},
         .upwards = true,
         .step = 1,
         .grouped = {10},
         .blocks = {{1, 0, 10}}},
        {.name = "with step 2 only every second needle counts",
         .row = {3, 5, 3, 5, 5, 5},
         .upwards = true,
         .step = 2,
         .grouped = {},
         .blocks = {{2, 0, 3}, {5, 4, 5}}},
        {.name = "no carrier",
         .row = {0, 0},
         .upwards = true,
         .step = 1,
         .grouped = {},
         .blocks = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindBlocks(c.row, c.upwards, c.step, c.grouped), c.blocks);
    }
}

// Neighbouring blocks go to alternate masks, and bit n stands for block n of the whole list, not
// of the group. In each case here mask a holds the group's last block, which for two blocks takes
// the exchange to a = 0b10, b = 0b01.
TEST(IntarsiaBlocks, AGroupGrowsWhileTheBlocksBetweenArePassWide) {
    struct Case {
        const char* name;
        Blocks blocks;
        std::size_t from;
        GroupMasks masks;
        std::size_t next;
    };
    // Spans (|start - end|) against distance 3, which needs 2.
    const Blocks wide{{0, 2, 3}, {3, 8, 5}, {9, 11, 3}};
    const Blocks narrow{{0, 2, 3}, {3, 3, 5}, {4, 11, 3}};
    const Case cases[] = {
        {"wide gaps: one group", wide, 0, {.a = 0b101, .b = 0b010}, 3},
        {"a narrow gap closes the group after its first block", narrow, 0, {.a = 0b001}, 1},
        {"the next group starts at the gap", narrow, 1, {.a = 0b100, .b = 0b010}, 3},
        {"an even block count exchanges the passes",
         {{0, 2, 3}, {3, 8, 5}},
         0,
         {.a = 0b10, .b = 0b01},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FormGroup reads next as the group's first block and leaves it one past the last, ready
        // for the following call: the narrow list goes from 0 to 1, then from 1 to 3.
        std::size_t next = c.from;
        EXPECT_EQ(FormGroup(c.blocks, next, 3), c.masks);
        EXPECT_EQ(next, c.next);
    }
}

TEST(IntarsiaBlocks, PlansReachOneNeedleIntoTheAreaTheyComeFrom) {
    struct Case {
        const char* name;
        Bytes intarsia;
        bool oddPage;
        int step;
        std::uint8_t mask;  // of the blocks found in the page's block order
        Bytes plan;
        Bytes shifted;  // with every link mark moved outwards
    };
    const Case cases[] = {
        {.name = "odd page: scanned from the left",
         .intarsia = {3, 3, 3, 5, 5, 5},
         .oddPage = true,
         .step = 1,
         .mask = 0b01,  // carrier 5, found first from the right
         .plan = {0, 0, Link, Jersey, Jersey, Jersey},
         .shifted = {0, Link, 19, Jersey, Jersey, Jersey}},
        {.name = "even page: scanned from the right",
         .intarsia = {3, 3, 3, 5, 5, 5},
         .oddPage = false,
         .step = 1,
         .mask = 0b01,  // carrier 3
         .plan = {Jersey, Jersey, Jersey, Link, 0, 0},
         .shifted = {Jersey, Jersey, Jersey, 19, Link, 0}},
        // Carrier 5's block is found at needles 7 and 5 only.
        {.name = "step 2",
         .intarsia = {3, 3, 3, 3, 5, 5, 5, 5},
         .oddPage = true,
         .step = 2,
         .mask = 0b01,
         .plan = {0, 0, 0, 0, Link, Jersey, Jersey, Jersey},
         .shifted = {0, 0, Link, 0, 19, Jersey, Jersey, Jersey}},
    };
    ColourActionTable table{};
    table[Jersey].frontAction = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes colours(c.intarsia.size(), Jersey);
        const IntarsiaBlockPlan planner(table, colours, c.intarsia, c.oddPage, c.step, Link);
        // Bit 0 of the mask is the first block of this list. Odd pages list their blocks from the
        // right, so the other direction would select carrier 3 in the first case.
        const Blocks blocks = FindBlocks(c.intarsia, !c.oddPage, c.step, {});
        Bytes carriers;
        Bytes plan = planner.Plan(blocks, c.mask, carriers);
        EXPECT_EQ(carriers.size(), 1u);
        // The marks must be in the plan before ShiftLinks moves them outwards by one step: from
        // needle 2 to 1 with step 1, from 4 to 2 with step 2.
        planner.AddLinkMarks(plan);
        EXPECT_EQ(plan, c.plan);
        planner.ShiftLinks(plan, [&](int, int n) { return colours[static_cast<std::size_t>(n)]; });
        EXPECT_EQ(plan, c.shifted);
    }
}

// The row itself has carrier 3 on needles 0 and 1, so carrier 5 entering there shows that a run's
// carrier comes from the list and not from the needles below it.
TEST(IntarsiaBlocks, RunsTakeTheirCarriersFromTheEndOfTheList) {
    ColourActionTable table{};
    const Bytes colours(8, Jersey);
    const Bytes intarsia{3, 3, 0, 0, 0, 0, 5, 5};
    const IntarsiaBlockPlan planner(table, colours, intarsia, true, 1, Link);
    const Bytes plan{Jersey, Jersey, 0, 0, 0, 0, Jersey, Jersey};
    PositionList list;
    int count = 0;
    auto fault = PositionList::Fault::None;
    ASSERT_EQ(planner.AddRuns(plan, Bytes{3, 5}, list, count, fault),
              IntarsiaBlockPlan::RunFault::None);
    ASSERT_EQ(count, 4);
    // Carrier 5 enters at 0, carrier 3 at 6 and leaves past the last needle.
    const auto& bytes = list.Bytes();
    // The first byte is 0xC0 to enter or 0x80 to leave, plus four times the carrier: 0xD4 is
    // carrier 5 entering. Its run covers needles 0 and 1 and leaves at 3; carrier 3's run ends on
    // the row's last needle, 7, and leaves there.
    EXPECT_EQ((Bytes(bytes.begin(), bytes.begin() + 8)),
              (Bytes{0xD4, 0, 0x94, 3, 0xCC, 6, 0x8C, 7}));

    count = 0;
    EXPECT_EQ(planner.AddRuns(plan, Bytes{3}, list, count, fault),
              IntarsiaBlockPlan::RunFault::MoreRunsThanCarriers);
}

}  // namespace
}  // namespace pellok::intarsia
