/*
 * Runs the knit line builders on short rows and checks what they leave behind: the codes of the
 * newest PAT line, decoded from the written bytes, and the masks, tags and pass rack in the shared
 * engine state. The no-yarn tests also check the row and bed bytes, which the builder changes in
 * place. The fixture supplies the engine parts, and the class below joins them into one builder
 * set. Tests that loop over cases keep the same state from case to case, so they count lines
 * relative to the previous case or start a new row request.
 */
#include "cntcompiler/engine/KnitLineBuilders.h"
#include "cntcompiler/engine/tests/EngineFixture.h"
#include "cntcompiler/tests/StitchColours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;

// Colours of the real table used below.
using test::Jersey;
constexpr std::uint8_t NoYarnFront = 15;
constexpr std::uint8_t PlainRackedLeft = 21;   // front knit, racked left, rack code 13
constexpr std::uint8_t PlainRackedRight = 31;  // front knit, racked right
constexpr std::uint8_t PlainFront = 255;       // front knit coded in the rest pass
constexpr std::uint8_t KnitLineBuildersFrontTransfer =
    20;                                 // front knit, transfer from the front bed
constexpr std::uint8_t FrontSlip = 11;  // front action 5, no back action
constexpr std::uint8_t BackSlip = 12;   // back action 5

// Colours 4 to 10 take the seven new codes 4 to 10 in needle order.
Bytes WithNewCodesUsed(std::initializer_list<std::uint8_t> rest) {
    // These seven colours use up codes 4 to 10, so a colour in rest that needs a new code must go
    // beyond them. The cases below expect 13 and 14 there, and 11 and 12 as well in one-by-one
    // knitting.
    Bytes row{4, 5, 6, 7, 8, 9, 10};
    // Room first: GCC's -O3 bounds check misreads an insert that grows the row.
    row.reserve(row.size() + rest.size());
    row.insert(row.end(), rest);
    return row;
}

class KnitLineBuildersTest : public test::EngineFixture {
protected:
    KnitLineBuildersTest() {
        // Carrier 1 stands ready for the first pass.
        state.carrierSide[0] = 'L';
        // The knit tests rely on this entry: KnitLineFailuresReachTheCaller clears the array and
        // then gets YarnError for a single jersey needle.
        state.carrierHistory = {1 << 8, 0, 0};
    }

    // Passes the same row as plan and as row, which differ only in the cable test, and leaves the
    // carrier and the two tags at 0. Tests that need other values call BuildKnitLine directly.
    KnitLineResult Knit(const Bytes& row, int column12 = 0, int oneByOne = 0) {
        return builders.BuildKnitLine(row, column12, row, Width(row), oneByOne, 0, 0, 0);
    }

    static int Width(const Bytes& row) { return static_cast<int>(row.size()); }

    // The codes of the last line that the PAT file holds.
    cntfile::PatLine LastPatLine(int width) {
        // The width must be that of the line written last, because it sets how many bytes are
        // taken from the end of the file. Another width would decode a shifted or mixed line.
        const auto bytes = LineAssignment::PackedBytes(width);
        const QByteArray& written = WrittenPat();
        const std::span<const std::uint8_t> file(
            reinterpret_cast<const std::uint8_t*>(written.constData()),
            static_cast<std::size_t>(written.size()));
        EXPECT_GE(file.size(), bytes);
        // ASSERT macros need a function returning void, so the size is expected first and then
        // tested again. Without this return, last() would be asked for more bytes than the span
        // holds, which is undefined.
        if (file.size() < bytes) {
            return {};
        }
        return cntfile::DecodePatLine(file.last(bytes), static_cast<std::size_t>(width));
    }

    // Must stay declared before builders, whose initialiser takes it: members are constructed in
    // order of declaration.
    RackedTransferArrangement racked{state, engine.Checks(), engine.Assignment(), engine.Writer()};
    KnitLineBuilders builders{
        state, engine.Colours(), engine.Cables(), engine.Assignment(), engine.Arrangement(),
        racked};
};

// --- no-yarn lines -------------------------------------------------------

struct NoYarnCase {
    Bytes row;
    Bytes bedAfter;  // every needle starts with both loops
    Bytes rowAfter;
    // Expected true where the no-yarn line takes every needle, so that rowAfter is all zeros. In
    // the last case below, one Jersey needle is enough to make it false.
    bool onlyNoYarn;
};

// The bed value starts at 3 and each colour changes it in its own way: 15 leaves 2, 17 leaves 1,
// 249 leaves 0, and 188 to 190 leave it at 3 though their needles still go into the no-yarn line.
TEST_F(KnitLineBuildersTest, NoYarnColoursLeaveTheRowAndChangeTheBedState) {
    const NoYarnCase cases[] = {
        {{15, 15, 15}, {2, 2, 2}, {0, 0, 0}, true},
        {{188, 189, 190}, {3, 3, 3}, {0, 0, 0}, true},
        {{17, 249, 250, 251}, {1, 0, 2, 1}, {0, 0, 0, 0}, true},
        {{15, Jersey, 0}, {2, 3, 3}, {0, Jersey, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.row));
        const int lines = state.patLineCount;
        Bytes row = c.row;
        Bytes bed(row.size(), 3);
        Bytes saved(row.size());
        const NoYarnResult result = builders.BuildNoYarnLines(bed, row, row, saved, Width(row));
        EXPECT_EQ(result.onlyNoYarn, c.onlyNoYarn);
        EXPECT_EQ(result.knitLine, ArrangeResult::Placed);
        EXPECT_EQ(bed, c.bedAfter);
        EXPECT_EQ(row, c.rowAfter);
        // The saved row holds the colours from before the call, including those that the builder
        // has just cleared from row.
        EXPECT_EQ(saved, c.row);
        // Stops the test when no line was added, since LastPatLine would otherwise decode the line
        // of the previous case.
        ASSERT_EQ(state.patLineCount, lines + 1);
        // Only the moved needles are knitted in the no-yarn line.
        const auto codes = LastPatLine(Width(row));
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(codes[i] != 0, c.row[i] != c.rowAfter[i]) << "needle " << i;
        }
    }
}

TEST_F(KnitLineBuildersTest, RowWithoutNoYarnColoursWritesNothing) {
    Bytes row{Jersey, 0, Jersey};
    Bytes bed{3, 1, 2};
    Bytes saved(3);
    const NoYarnResult result = builders.BuildNoYarnLines(bed, row, row, saved, 3);
    EXPECT_FALSE(result.onlyNoYarn);
    EXPECT_EQ(row, (Bytes{Jersey, 0, Jersey}));
    // The row is saved even when there is no no-yarn line to write.
    EXPECT_EQ(saved, row);
    EXPECT_EQ(bed, (Bytes{3, 1, 2}));
    EXPECT_EQ(state.patLineCount, 0);
}

TEST_F(KnitLineBuildersTest, RefusedNoYarnLineReachesTheCaller) {
    RefusePatLines();
    Bytes row{NoYarnFront, NoYarnFront};
    Bytes bed(2, 3);
    Bytes saved(2);
    EXPECT_EQ(builders.BuildNoYarnLines(bed, row, row, saved, 2).knitLine,
              ArrangeResult::PageWriteFailed);
}

// --- coded-bed lines -----------------------------------------------------

TEST_F(KnitLineBuildersTest, CodedBedColoursTakeCodesFromFourAndTheirOwnHalves) {
    // 78 and 90 have the front bed, 70 the back bed; 1 has none.
    const Bytes row{78, 70, 78, Jersey, 90};
    ASSERT_TRUE(builders.BuildCodedBedLine(row, 5, 0));
    ASSERT_EQ(state.patLineCount, 1);
    // A colour gets its code at its first needle and keeps it: 78 takes 4, 70 takes 5, the second
    // 78 repeats 4, and 90 takes 6. In the masks below, bit n stands for code n, so 4 and 6 are in
    // the front mask and 5 in the back mask.
    EXPECT_EQ(LastPatLine(5), (cntfile::PatLine{4, 5, 4, 0, 6}));
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).frontKnitMask, (1u << 4) | (1u << 6));
    EXPECT_EQ(System(1).backKnitMask, 1u << 5);
}

// Having nothing to write counts as success, so the answer is true here and false only when a line
// is refused, as in the next test.
TEST_F(KnitLineBuildersTest, CodedBedLineWithoutCodedColoursWritesNothing) {
    EXPECT_TRUE(builders.BuildCodedBedLine(Bytes{Jersey, 2, 0}, 3, 0));
    EXPECT_TRUE(builders.BuildCodedBedLine(Bytes{Jersey, 2, 0}, 3, 1));
    EXPECT_EQ(state.patLineCount, 0);
    EXPECT_TRUE(WrittenPat().isEmpty());
}

TEST_F(KnitLineBuildersTest, RefusedCodedBedLineAnswersFalse) {
    RefusePatLines();
    EXPECT_FALSE(builders.BuildCodedBedLine(Bytes{78, 70}, 2, 0));
    EXPECT_FALSE(builders.BuildCodedBedLine(Bytes{78, 70}, 2, 1));
}

TEST_F(KnitLineBuildersTest, OneByOneCodedBedLineCodesOddNeedlesApart) {
    // Colour 120 on every even needle, eight new colours on the odd ones.
    Bytes row;
    for (std::uint8_t odd = 121; odd <= 128; ++odd) {
        // Clears what the fixture's table holds for this colour, so that codedBed alone decides
        // how it is treated.
        Action(odd) = {};
        Action(odd).codedBed = 2;
        row.insert(row.end(), {120, odd});
    }
    Action(120) = {};
    Action(120).codedBed = 1;
    const int width = Width(row);
    ASSERT_TRUE(builders.BuildCodedBedLine(row, width, 1));
    // Colour 120 takes 4 and colours 121 to 126 take 5 to 10. No code up to 10 is then left, so
    // 127 and 128 share 15.
    EXPECT_EQ(LastPatLine(width),
              (cntfile::PatLine{4, 5, 4, 6, 4, 7, 4, 8, 4, 9, 4, 10, 4, 15, 4, 15}));
    // The line touches, so the even needles start the pass on their own.
    EXPECT_EQ(System(1).frontKnitMask, 1u << 4);
    EXPECT_EQ(System(1).backKnitMask, 0u);
}

// With one-by-one on, needles 0 and 2 share code 4 and needle 1 gets 5, though all three hold
// colour 78.
TEST_F(KnitLineBuildersTest, OneByOneCodedBedLineGivesAColourACodePerParity) {
    const Bytes row{78, 78, 78};
    ASSERT_TRUE(builders.BuildCodedBedLine(row, 3, 0));
    EXPECT_EQ(LastPatLine(3), (cntfile::PatLine{4, 4, 4}));
    ASSERT_TRUE(builders.BuildCodedBedLine(row, 3, 1));
    EXPECT_EQ(LastPatLine(3), (cntfile::PatLine{4, 5, 4}));
}

// --- knit lines ----------------------------------------------------------

struct KnitCase {
    const char* name;
    Bytes row;
    int column12;
    cntfile::PatLine codes;
    bool overflow;
};

// Colours 1, 2 and 3 keep their own codes, 16 becomes 15, and 8 takes the first new code, 4. Going
// past code 10 does not by itself set the overflow flag: the second and third cases use 13 and 14
// and still expect false. In the last two cases a racked colour is present and the flag is set.
TEST_F(KnitLineBuildersTest, KnitLineCodesAndOverflow) {
    const KnitCase cases[] = {
        {"fixed codes", {3, 2, 1, 16, 8, 8}, 0, {3, 2, 1, 15, 4, 4}, false},
        {"stitch overflow by back action",
         WithNewCodesUsed({FrontSlip, BackSlip}),
         0,
         {4, 5, 6, 7, 8, 9, 10, 13, 14},
         false},
        {"rest overflow without racked colour",
         WithNewCodesUsed({PlainFront}),
         0,
         {4, 5, 6, 7, 8, 9, 10, 13},
         false},
        // The no-yarn colour 15 leaves the line once it overflows.
        {"rest overflow with racked colour",
         WithNewCodesUsed({NoYarnFront, PlainRackedLeft}),
         0,
         {4, 5, 6, 7, 8, 9, 10, 0, 13},
         true},
        {"racked colour leaves an overflowing line",
         WithNewCodesUsed({PlainRackedLeft}),
         1,
         {4, 5, 6, 7, 8, 9, 10, 0},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int lines = state.patLineCount;
        const KnitLineResult result = Knit(c.row, c.column12);
        EXPECT_EQ(result.result, ArrangeResult::Placed);
        EXPECT_EQ(result.overflow, c.overflow);
        ASSERT_EQ(state.patLineCount, lines + 1);
        EXPECT_EQ(LastPatLine(Width(c.row)), c.codes);
    }
}

TEST_F(KnitLineBuildersTest, SecondCablePassGetsFreshCodes) {
    // The 18s cross over the 29 and move in the second pass.
    const Bytes plan{Jersey, 0, 18, 18, 18, 29, 0};
    const Bytes row{Jersey, 0, 1, 2, 3, 16, 0};
    // Needles 0 and 2 both hold 1 in the row, but needle 2 belongs to an 18 in the plan and must
    // be selectable apart from the jersey. So 1, 2, 3 under the 18s become 4, 5, 6, while needle 0
    // keeps 1 and the 16 under the 29 becomes 15.
    const KnitLineResult result = builders.BuildKnitLine(plan, 0, row, 7, 0, 0, 0, 0);
    EXPECT_EQ(result.result, ArrangeResult::Placed);
    EXPECT_EQ(LastPatLine(7), (cntfile::PatLine{1, 0, 4, 5, 6, 15, 0}));
}

// A row of zeros is written as a blank line and takes system 1 with an empty knit mask. The next
// test shows the contrast: colours without an action leave no line and no system taken, yet the
// result is Placed too.
TEST_F(KnitLineBuildersTest, EmptyRowStillTakesASystem) {
    const KnitLineResult result = Knit(Bytes(5, 0));
    EXPECT_EQ(result.result, ArrangeResult::Placed);
    ASSERT_EQ(state.patLineCount, 1);
    EXPECT_EQ(LastPatLine(5), cntfile::PatLine(5, 0));
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).frontKnitMask, 0u);
}

TEST_F(KnitLineBuildersTest, RowWithoutCodesWritesNoLine) {
    // 254 has no action at all.
    const KnitLineResult result = Knit(Bytes{254, 254});
    EXPECT_EQ(result.result, ArrangeResult::Placed);
    EXPECT_EQ(state.patLineCount, 0);
    EXPECT_EQ(System(1).frontLine, 0);
}

TEST_F(KnitLineBuildersTest, KnitLineIsArrangedWithItsCarrierAndTags) {
    const Bytes row{Jersey, Jersey};
    // The last three arguments are the carrier and the two tags. Carrier 1 shows up as bit 0 of
    // the carrier mask, and the tags land in entry 0 for system 1.
    const KnitLineResult result = builders.BuildKnitLine(row, 0, row, 2, 0, 1, 7, 9);
    EXPECT_EQ(result.result, ArrangeResult::Placed);
    EXPECT_EQ(System(1).frontKnitMask, 1u << 1);
    EXPECT_EQ(System(1).carrierMask, 0x01);
    EXPECT_EQ(state.rowRequest.systemTagA[0], 7);
    EXPECT_EQ(state.rowRequest.systemTagB[0], 9);
}

// The blocks share one state and do not restore it, so each starts with what the earlier ones
// left, such as the cleared carrier history. Keep this in mind when adding or reordering blocks.
TEST_F(KnitLineBuildersTest, KnitLineFailuresReachTheCaller) {
    {
        SCOPED_TRACE("no carrier can travel");
        state.carrierHistory = {};
        EXPECT_EQ(Knit(Bytes{Jersey}).result, ArrangeResult::YarnError);
    }
    {
        SCOPED_TRACE("the full pass cannot be written");
        // With all three systems taken, the new line finds no room until the pass is written out,
        // and that write is refused.
        for (int system = 1; system <= 3; ++system) {
            Occupy(system, 40);
        }
        RefuseWrites();
        EXPECT_EQ(Knit(Bytes{Jersey}).result, ArrangeResult::PageWriteFailed);
    }
    {
        SCOPED_TRACE("the PAT line is refused");
        RefusePatLines();
        EXPECT_EQ(Knit(Bytes{Jersey}).result, ArrangeResult::PageWriteFailed);
    }
}

struct TransferCase {
    const char* name;
    Bytes row;
    bool overflow;
    int passRack;
    std::uint16_t frontTransfers;  // codes transferred from the front bed
};

TEST_F(KnitLineBuildersTest, TransfersArePlacedUnlessTheRowOverflows) {
    const TransferCase cases[] = {
        {"racked move", {PlainRackedLeft, 0, 0}, false, 13, 1u << 4},
        {"transfer without racking", {KnitLineBuildersFrontTransfer, 0, 0}, false, 0, 1u << 4},
        {"overflowing row", WithNewCodesUsed({PlainRackedLeft, KnitLineBuildersFrontTransfer}),
         true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a new row request for each case, so that the pass rack and systems read below
        // come from this row and not from the one before.
        NextRowRequest(state.rowRequest, Row, 0);
        const KnitLineResult result = Knit(c.row);
        EXPECT_EQ(result.result, ArrangeResult::Placed);
        EXPECT_EQ(result.overflow, c.overflow);
        EXPECT_EQ(state.rowRequest.passRack, c.passRack);
        std::uint16_t frontTransfers = 0;
        for (int system = 1; system <= 3; ++system) {
            // The transfer may be in any of the three systems, so all are searched. Where
            // frontState is 2, the front mask holds the codes being transferred; masks of other
            // systems are left out. For the overflowing row the result must stay 0, as its
            // transfers are not placed.
            if (System(system).frontState == 2) {
                frontTransfers |= System(system).frontKnitMask;
            }
        }
        EXPECT_EQ(frontTransfers, c.frontTransfers);
    }
}

TEST_F(KnitLineBuildersTest, ColumnTwelveKeepsRackedColoursOutOfTheKnitting) {
    // A knitted colour with a rack code but no transfer of its own.
    constexpr std::uint8_t Racked = 130;
    Action(Racked) = {};
    Action(Racked).frontAction = 1;
    Action(Racked).rackCode = 15;
    Action(Racked).isStitch = 1;
    const Bytes row{Jersey, Racked};
    for (const int column12 : {0, 1}) {
        SCOPED_TRACE(column12);
        NextRowRequest(state.rowRequest, Row, 0);
        ASSERT_EQ(Knit(row, column12).result, ArrangeResult::Placed);
        // The PAT line keeps the racked needle either way.
        EXPECT_EQ(LastPatLine(2), (cntfile::PatLine{1, 4}));
        // Code 1 is Jersey and code 4 the racked colour. With column12 at 0 the mask is 2 + 16 =
        // 18; at 1 only the 2 remains, though the PAT line still holds code 4.
        const std::uint16_t knitted = column12 == 1 ? 1u << 1 : (1u << 1) | (1u << 4);
        EXPECT_EQ(System(1).frontKnitMask, knitted);
    }
}

// --- one-by-one knit lines -----------------------------------------------

struct OneByOneCase {
    const char* name;
    Bytes row;
    cntfile::PatLine plain;
    cntfile::PatLine oneByOne;
};

// The racked-left case shows that runs count, not parity: both runs end in 4 with 5 before it, so
// needles 0 and 4 get different codes though both are even. The gap at needle 2 restarts the
// count.
TEST_F(KnitLineBuildersTest, OneByOneKnitLineCodesByParityAndRun) {
    const OneByOneCase cases[] = {
        {"basic colour keeps one code", {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}},
        {"stitch colour by needle parity", {184, 184, 184}, {4, 4, 4}, {4, 5, 4}},
        {"rest colour by needle parity",
         {0, PlainFront, PlainFront, 0},
         {0, 4, 4, 0},
         {0, 4, 5, 0}},
        {"racked left counts runs from the right",
         {PlainRackedLeft, PlainRackedLeft, 0, PlainRackedLeft, PlainRackedLeft},
         {4, 4, 0, 4, 4},
         {5, 4, 0, 5, 4}},
        {"racked right counts runs from the left",
         {0, PlainRackedRight, PlainRackedRight, PlainRackedRight},
         {0, 4, 4, 4},
         {0, 4, 5, 4}},
        {"overflow codes by parity",
         WithNewCodesUsed({184, 184, 255, 255}),
         {4, 5, 6, 7, 8, 9, 10, 14, 14, 13, 13},
         {4, 5, 6, 7, 8, 9, 10, 14, 12, 13, 11}},
    };
    // In the overflow case the colours stand on needles 7 to 10, counted from 0. One-by-one leaves
    // the odd needles 7 and 9 at 14 and 13, and moves the even needles 8 and 10 to 12 and 11.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Knit(c.row, 0, 0).result, ArrangeResult::Placed);
        EXPECT_EQ(LastPatLine(Width(c.row)), c.plain);
        ASSERT_EQ(Knit(c.row, 0, 1).result, ArrangeResult::Placed);
        EXPECT_EQ(LastPatLine(Width(c.row)), c.oneByOne);
    }
}

TEST_F(KnitLineBuildersTest, OneByOneOverflowAlsoComesFromSharedRackMoves) {
    // 101 and 102 are different racked colours of one rack kind.
    const Bytes row{101, 0, 102};
    EXPECT_FALSE(Knit(row, 0, 0).overflow);
    // Only two needles are in use, so the new codes cannot have run out; one-by-one alone turns
    // the flag on for this row.
    EXPECT_TRUE(Knit(row, 0, 1).overflow);
    // Overflow in the rest pass of a row holding a racked colour.
    const Bytes rested = WithNewCodesUsed({PlainRackedLeft});
    EXPECT_TRUE(Knit(rested, 0, 1).overflow);
}

}  // namespace
}  // namespace pellok
