/*
 * Exercises the builders that turn a row of colour numbers into PAT lines for transfers, rack-kind
 * moves and bed changes, and the target-bed row that steers the bed changes. Several tests are
 * tables: the PAT output is rewound, a builder runs on the case's row, and the lines written are
 * compared with the expected codes. Others look at the pending request, where a code c shows up as
 * bit c of a front or back mask. The fixture has to extend the colour table before it makes the
 * builders, since they read it at construction.
 */
#include "cntcompiler/engine/TransferLineBuilders.h"

#include "cntcompiler/engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;

// Colours of the real table used below, with what the builders read of them.
constexpr std::uint8_t TransferLineBuildersFrontTransfer =
    20;                                      // transfer bed 1, no racking (code 15)
constexpr std::uint8_t BackTransfer = 30;    // transfer bed 2, no racking
constexpr std::uint8_t TransferLeft = 61;    // transfer bed 1, racking code 14, side 'L'
constexpr std::uint8_t TransferRight = 71;   // transfer bed 1, racking code 13, side 'R'
constexpr std::uint8_t KindOneLeft = 109;    // rack kind 1, racking code 14, 'L': lands at -1
constexpr std::uint8_t KindTwoRight = 88;    // rack kind 2, racking code 14, 'R': lands at +1
constexpr std::uint8_t KindOneUnsided = 80;  // rack kind 1, no side: lands on itself

// This test's own entries: moves of the bed-change walk without a side.
constexpr std::uint8_t ToBackUnsided = 240;   // pass group 4
constexpr std::uint8_t ToFrontUnsided = 241;  // pass group 6

class TransferLineBuildersTest : public test::EngineFixture {
protected:
    static int Width(const Bytes& row) { return static_cast<int>(row.size()); }

    // The builders read the colour actions when they are made.
    bool unsidedMovesAdded = [this] {
        // Members are initialised in declaration order, so this runs before builders is made; the
        // bool only serves to hook the table change into that order. Placed below builders, it
        // would add the two colours too late for them to be read.
        Action(ToBackUnsided) = {};
        Action(ToBackUnsided).passGroup = 4;
        Action(ToFrontUnsided) = {};
        Action(ToFrontUnsided).passGroup = 6;
        return true;
    }();
    // Has to be declared above builders, whose initialiser is handed this object.
    RackedTransferArrangement racked{state, engine.Checks(), engine.Assignment(), engine.Writer()};
    TransferLineBuilders builders{state, engine.Colours(), engine.Cables(), engine.Assignment(),
                                  racked};
};

// One row and the PAT lines it must yield; an empty list means that the builder succeeds without
// writing a line.
struct LinesCase {
    std::string name;
    Bytes row;
    int oneByOne;
    std::vector<Bytes> lines;  // every PAT line written, in order
};

TEST_F(TransferLineBuildersTest, TransferLinesCodeTheTransfersThenEachRackedPass) {
    // Without one-by-one, codes 4 to 10 go to the distinct transfer colours as they are met: in
    // the second case 20 gets 4 both times, and the eighth colour, 80, falls back to 14. A racked
    // line has no such fallback, so colour 27 finds 4 to 10 used up and gets code 4 on a second
    // line. With one-by-one, the needles of a sided run alternate between 4 and 5 and a gap
    // restarts at 4, while unsided transfers take 11 (front) or 12 (back) on even needles and 13
    // or 14 on odd ones.
    const std::vector<LinesCase> cases = {
        {"plain transfers make no racked line",
         {TransferLineBuildersFrontTransfer, BackTransfer, TransferLineBuildersFrontTransfer, 0},
         0,
         {{4, 5, 4, 0}}},
        {"the eighth transfer colour shares its bed's overflow code",
         {20, 30, 40, 50, 60, 68, 69, 80, 20},
         0,
         {{4, 5, 6, 7, 8, 9, 10, 14, 4}}},
        {"every racking code of a pass goes into one racked line",
         {TransferLeft, TransferRight, 0},
         0,
         {{4, 5, 0}, {4, 5, 0}}},
        {"the eighth racked colour starts a fresh line",
         {21, 22, 23, 24, 25, 26, 27, 31},
         0,
         {{5, 6, 7, 8, 9, 10, 0, 4}, {0, 0, 0, 0, 0, 0, 4, 0}}},
        {"one-by-one: a racked line per racking code",
         {TransferLeft, TransferRight, 0},
         1,
         {{5, 4, 0}, {4, 0, 0}, {0, 4, 0}}},
        {"one-by-one: a run to the right alternates from its left end",
         {TransferRight, TransferRight, TransferRight, 0, TransferRight},
         1,
         {{4, 5, 4, 0, 4}, {4, 5, 4, 0, 4}}},
        {"one-by-one: a run to the left alternates from the right end",
         {TransferLeft, TransferLeft, TransferLeft},
         1,
         {{4, 5, 4}, {4, 5, 4}}},
        {"one-by-one: colours of one transfer bed share a run",
         {TransferRight, TransferLeft, 0, 0},
         1,
         {{4, 5, 0, 0}, {0, 4, 0, 0}, {4, 0, 0, 0}}},
        {"one-by-one: unsided transfers take the overflow codes at once",
         {TransferLineBuildersFrontTransfer, TransferLineBuildersFrontTransfer, BackTransfer,
          BackTransfer},
         1,
         {{11, 13, 12, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case needs empty output, a rewound device and a fresh request; otherwise PatLines
        // would also return the lines of earlier cases, and their systems would still be occupied.
        pat.clear();
        patDevice.seek(0);
        state.patLineCount = 0;
        NextRowRequest(state.rowRequest, Row, 0);
        EXPECT_TRUE(builders.BuildTransferLines(c.row, c.row, Width(c.row), c.oneByOne));
        EXPECT_EQ(PatLines(Width(c.row)), c.lines);
        EXPECT_EQ(state.patLineCount, static_cast<int>(c.lines.size()));
    }
}

TEST_F(TransferLineBuildersTest, TransferLineGoesToTheHalvesOfItsTransferBeds) {
    const Bytes row{TransferLineBuildersFrontTransfer, BackTransfer};
    ASSERT_TRUE(builders.BuildTransferLines(row, row, 2, 0));
    EXPECT_EQ(System(1).frontKnitMask, 1 << 4);
    EXPECT_EQ(System(1).backKnitMask, 1 << 5);
    EXPECT_EQ(System(1).frontLine, 1);
}

TEST_F(TransferLineBuildersTest, RackedLineIsPlacedInARackedPass) {
    // Colour 21 moves its front loop by racking code 13 and has no transfer
    // bed, so only the racked transfer arrangement places it.
    const Bytes row{21, 0};
    ASSERT_TRUE(builders.BuildTransferLines(row, row, 2, 0));
    EXPECT_EQ(PatLines(2), (std::vector<Bytes>{{4, 0}}));
    EXPECT_EQ(System(1).frontKnitMask, 1 << 4);
    EXPECT_EQ(System(1).frontLine, 1);
    // The pass takes over the racking code of the colour it moves, here 13 for colour 21.
    EXPECT_EQ(state.rowRequest.passRack, 13);
}

TEST_F(TransferLineBuildersTest, CablePassesAreRackedApart) {
    // The crossing 29, 28 as planned and as converted: the right run is
    // marked for the second pass.
    const Bytes planRow{29, 28};
    const Bytes rowColours{71, 61};
    // Colours 71 and 61 can share one racked line when the plan row holds no crossing, as the
    // two-code case of the table above shows. Here the planned 29 and 28 keep them apart: after
    // the transfer line {4, 5}, needle 0 goes out as {4, 0} and needle 1 as {0, 4}, each line
    // starting again at code 4.
    ASSERT_TRUE(builders.BuildTransferLines(planRow, rowColours, 2, 0));
    EXPECT_EQ(PatLines(2), (std::vector<Bytes>{{4, 5}, {4, 0}, {0, 4}}));
}

TEST_F(TransferLineBuildersTest, RackKindLineCodesTheNeedleTheLoopLandsOn) {
    // The code is written at the landing needle, not at the needle that holds the colour: kind 1
    // at needle 5 going left puts code 4 on needle 4, kind 2 at needle 2 going right puts code 5
    // on needle 3. One-by-one swaps in 13 for 4 and 14 for 5 on alternate needles: the left run on
    // needles 2 to 5 lands on 1 to 4 and is counted from needle 4, giving 13, 4, 13, 4. Unsided
    // colours go by needle number instead, odd needle 1 taking 13 and even needle 2 taking 4.
    const std::vector<LinesCase> cases = {
        {"left one needle", {0, 0, 0, 0, 0, KindOneLeft, 0, 0}, 0, {{0, 0, 0, 0, 4, 0, 0, 0}}},
        {"landing left of the row", {KindOneLeft, 0, 0}, 0, {}},
        {"right one needle, kind 2", {0, 0, KindTwoRight, 0}, 0, {{0, 0, 0, 5}}},
        {"landing right of the row", {0, 0, 0, KindTwoRight}, 0, {}},
        {"no side stays", {0, 0, KindOneUnsided}, 0, {{0, 0, 4}}},
        {"one-by-one: a run to the left alternates from the right end",
         {0, 0, KindOneLeft, KindOneLeft, KindOneLeft, KindOneLeft, 0},
         1,
         {{0, 13, 4, 13, 4, 0, 0}}},
        {"one-by-one: a run to the right restarts after another colour",
         {KindTwoRight, KindTwoRight, 0, KindTwoRight, 0},
         1,
         {{0, 5, 14, 0, 5}}},
        {"one-by-one: no side alternates by needle",
         {0, KindOneUnsided, KindOneUnsided},
         1,
         {{0, 13, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the PAT output is rewound, not the row request, so systems taken by earlier cases
        // are not released here; the table compares lines and their count, not masks.
        pat.clear();
        patDevice.seek(0);
        state.patLineCount = 0;
        EXPECT_TRUE(builders.BuildRackKindLine(c.row, Width(c.row), c.oneByOne));
        EXPECT_EQ(PatLines(Width(c.row)), c.lines);
        EXPECT_EQ(state.patLineCount, static_cast<int>(c.lines.size()));
    }
}

TEST_F(TransferLineBuildersTest, RackKindCodesGoToTheirBedHalves) {
    // Needle 1 goes left and lands on 0 with front code 4; needle 2 goes right and lands on 3 with
    // back code 5.
    const Bytes row{0, KindOneLeft, KindTwoRight, 0};
    ASSERT_TRUE(builders.BuildRackKindLine(row, 4, 0));
    EXPECT_EQ(PatLines(4), (std::vector<Bytes>{{4, 0, 0, 5}}));
    EXPECT_EQ(System(1).frontKnitMask, 1 << 4);
    EXPECT_EQ(System(1).backKnitMask, 1 << 5);
}

TEST_F(TransferLineBuildersTest, TargetBedsFollowTheNextRowsPassGroups) {
    // 16 keeps; 18, 80, 81 go back; 28, 60, 21 go front; 116 and 118 need nothing.
    const Bytes next{0, 1, 2, 3, 16, 18, 28, 60, 80, 21, 81, 116, 118};
    struct Case {
        std::string name;
        bool enable;
        int skipRacked;
        bool allBoth;
        Bytes targets;
    };
    // Targets 1, 2 and 3 stand for front, back and both beds, and 0 asks for nothing. Skipping
    // racked colours leaves the targets of colours 1, 2, 3 and 16 and zeroes the rest. The
    // both-beds flag wins over the skip and gives 3 to each needle with a colour, but colour 0
    // stays 0. When disabled, the row is still written, with zeros.
    const std::vector<Case> cases = {
        {"by pass group", true, 0, false, {0, 1, 2, 3, 12, 2, 1, 1, 2, 1, 2, 0, 0}},
        {"racked colours skipped", true, 1, false, {0, 1, 2, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"all on both beds", true, 1, true, {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"disabled", false, 0, false, Bytes(13, 0)},
    };
    state.usedWidth = 13;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two needles longer than the used width and prefilled with 7, so that a needle set to 0
        // can be told from one never written.
        Bytes targets(15, 7);
        builders.GetTargetBeds(targets, next, c.enable, c.skipRacked, c.allBoth);
        Bytes expected = c.targets;
        expected.insert(expected.end(), {7, 7});  // beyond the used width
        EXPECT_EQ(targets, expected);
    }
}

TEST_F(TransferLineBuildersTest, TargetBedsStayInsideShortBuffers) {
    state.usedWidth = 40;
    Bytes targets(3, 7);
    // The used width of 40 exceeds both buffers: writing stops at the three targets, and needles 1
    // and 2, past the end of the next row, count as empty and get 0.
    builders.GetTargetBeds(targets, Bytes{1}, true, 0, false);
    EXPECT_EQ(targets, (Bytes{1, 0, 0}));
}

TEST_F(TransferLineBuildersTest, BedChangeCarriesTheStateAndCodesTheChanges) {
    struct Case {
        std::string name;
        Bytes row;
        Bytes before;
        Bytes targets;
        int oneByOne;
        Bytes after;
        std::vector<Bytes> lines;
    };
    // The row's own effect on the loops is applied first, then the result is compared with the
    // targets: code 4 moves a loop from front to back, code 5 from back to front. In the first
    // case needle 0 goes from 3 to 2 with code 4, needle 3 from 2 to 1 with code 5, and target 0
    // leaves needle 2 alone. In the unsided case the row turns {1, 2} into {2, 1}, so the targets
    // {1, 2} need codes {5, 4} to bring the loops back.
    const std::vector<Case> cases = {
        {"empty needles keep their loops",
         {0, 0, 0, 0},
         {3, 3, 1, 2},
         {2, 3, 0, 1},
         0,
         {2, 3, 1, 1},
         {{4, 0, 0, 5}}},
        {"one-by-one codes odd needles apart",
         {0, 0, 0, 0},
         {3, 3, 1, 2},
         {2, 3, 0, 1},
         1,
         {2, 3, 1, 1},
         {{4, 0, 0, 14}}},
        {"knitting sets the loops of its pass group",
         {1, 2, 3, 16},
         {2, 1, 0, 2},
         {0, 0, 0, 0},
         0,
         {1, 2, 3, 2},
         {}},
        {"stitches without yarn drop loops",
         {15, 17, 249, 0},
         {3, 3, 3, 0},
         {0, 0, 0, 0},
         0,
         {2, 1, 0, 0},
         {}},
        {"moves without a side stay on the needle",
         {ToBackUnsided, ToFrontUnsided},
         {1, 2},
         {1, 2},
         0,
         {1, 2},
         {{5, 4}}},
        {"racked moves land beside the needle",
         // 21 moves its loop to the back bed one needle left, 51 to the
         // front one needle right; 116 counts its move the other way.
         {0, 21, 0, 51, 0, 0, 116},
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         0,
         {2, 0, 0, 0, 1, 1, 0},
         {}},
        {"a move off the row is lost", {21, 0}, {0, 0}, {0, 0}, 0, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pat.clear();
        patDevice.seek(0);
        state.patLineCount = 0;
        // The builder rewrites the bed state in place, even when no line is needed, so it works on
        // a copy of the case's start.
        Bytes bedState = c.before;
        EXPECT_TRUE(
            builders.BuildBedChangeLine(c.targets, bedState, c.row, Width(c.row), c.oneByOne));
        EXPECT_EQ(bedState, c.after);
        EXPECT_EQ(PatLines(Width(c.row)), c.lines);
    }
}

TEST_F(TransferLineBuildersTest, BedChangeLineHoldsItsSystemUnracked) {
    const Bytes row{0, 0};
    Bytes bedState{1, 2};
    ASSERT_TRUE(builders.BuildBedChangeLine(Bytes{2, 1}, bedState, row, 2, 0));
    EXPECT_EQ(System(1).frontKnitMask, 1 << 4);
    EXPECT_EQ(System(1).backKnitMask, 1 << 5);
    // A bed change moves loops straight across, so the system that holds it, system 1 at index 0,
    // is marked against racking.
    EXPECT_EQ(state.rowRequest.noRacking[0], 1);
}

TEST_F(TransferLineBuildersTest, RefusedPatWriteFailsEveryBuilder) {
    RefusePatLines();
    // A builder with nothing to write succeeds, so the row must give each one a line to be
    // refused: 20 is a transfer, and 88 at needle 1 lands on needle 2, still inside the width of
    // 3.
    const Bytes row{TransferLineBuildersFrontTransfer, KindTwoRight, 0};
    EXPECT_FALSE(builders.BuildTransferLines(row, row, 3, 0));
    EXPECT_FALSE(builders.BuildTransferLines(row, row, 3, 1));
    EXPECT_FALSE(builders.BuildRackKindLine(row, 3, 0));
    Bytes bedState{1, 1, 1};
    EXPECT_FALSE(builders.BuildBedChangeLine(Bytes{2, 2, 2}, bedState, row, 3, 0));
}

}  // namespace
}  // namespace pellok
