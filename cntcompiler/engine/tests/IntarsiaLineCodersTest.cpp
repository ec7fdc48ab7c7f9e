/*
 * Runs intarsia colour rows through the line coders and checks the packed codes, the first needles
 * noted beside them and the state that a placed line leaves. The coding tests call CodeLine alone;
 * the others call the Build functions, which store a PAT line, put it in a system of the pass and
 * turn its carriers. Within one test the calls share the fixture's compile state, so a second call
 * starts from the carrier sides, systems and line count that the first one left.
 */
#include "cntcompiler/engine/IntarsiaLineCoders.h"

#include "cntcompiler/engine/tests/EngineFixture.h"
#include "cntcompiler/tests/StitchColours.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;
using IntarsiaLineCodersPlan = IntarsiaLineCoders::Plan;

using test::BackKnit;
using test::Jersey;
// Keeps its own value as its code in the stops plan; one needle of it is enough to set the pass's
// bothBedsMark.
constexpr std::uint8_t Both = 3;

class IntarsiaLineCodersTest : public test::EngineFixture {
protected:
    IntarsiaLineCodersTest() {
        // Carrier n is stored at index n - 1. Both start on the same side because a line whose
        // carriers stand on two sides ends in a yarn error.
        for (const int carrier : {3, 5}) {
            state.carrierSide[static_cast<std::size_t>(carrier - 1)] = 'L';
        }
    }

    Bytes Codes(IntarsiaLineCodersPlan plan, const Bytes& colours) const {
        const int width = static_cast<int>(colours.size());
        return cntfile::DecodePatLine(coders.CodeLine(plan, colours, width).line,
                                      static_cast<std::size_t>(width));
    }

    // Each code's first needle, as the coder noted it and as its line holds it.
    using FirstNeedles = std::vector<std::pair<int, int>>;
    // Pairs stay in the list's order, so the tests check the order of the codes too.
    static FirstNeedles Listed(const PatLineList::FirstNeedleList& list) {
        FirstNeedles needles;
        for (const auto [code, needle] : list) {
            needles.emplace_back(code, needle);
        }
        return needles;
    }

    // Refers into the fixture's engine, which belongs to the base class and so is built before
    // this member and destroyed after it.
    IntarsiaLineCoders& coders = engine.IntarsiaLines();
    std::array<std::uint8_t, YarnStopBytes> stops{0xC8, 0x00, 0x88, 0x03};
};

TEST_F(IntarsiaLineCodersTest, EachPlanCodesItsColours) {
    struct Case {
        const char* name;
        IntarsiaLineCodersPlan plan;
        Bytes colours;
        Bytes codes;
    };
    // New codes go out in needle order within a pass over the row. In the tagged row {20, 4, 70}
    // the first pass gives 4 to colour 4 and 5 to colour 70; colour 20 waits and takes 6, although
    // it stands leftmost. In the last carrier-list row colours 4 to 8 use up codes 6 to 10, so 11
    // takes 13 and 9 takes 14, and the second 11 gets 13 again.
    const Case cases[] = {
        {.name = "basic colours keep their codes, new ones from 4",
         .plan = IntarsiaLineCodersPlan::Stops,
         .colours = {1, 2, 3, 16, 4, 4, 5},
         .codes = {1, 2, 3, 15, 4, 4, 5}},
        {.name = "colour 255 has no fixed code in the stops plan",
         .plan = IntarsiaLineCodersPlan::Stops,
         .colours = {255, 16},
         .codes = {4, 15}},
        {.name = "colour 255 knits as code 15 in the tagged plan",
         .plan = IntarsiaLineCodersPlan::Tagged,
         .colours = {255, 16, 4},
         .codes = {15, 15, 4}},
        {.name = "a colour from 18 without a coded bed waits for the second pass",
         .plan = IntarsiaLineCodersPlan::Tagged,
         .colours = {20, 4, 70},
         .codes = {6, 4, 5}},
        {.name = "cable colours keep their codes; the first new code is 6",
         .plan = IntarsiaLineCodersPlan::CarrierList,
         .colours = {28, 48, 4, 18, 38, 19},
         .codes = {4, 5, 6, 11, 12, 15}},
        {.name = "past code 10 a front colour takes 13, a back colour 14",
         .plan = IntarsiaLineCodersPlan::CarrierList,
         .colours = {4, 5, 6, 7, 8, 11, 9, 11},
         .codes = {6, 7, 8, 9, 10, 13, 14, 13}},
        {.name = "colours without an action get no code",
         .plan = IntarsiaLineCodersPlan::Tagged,
         .colours = {0, 254, Jersey},
         .codes = {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codes(c.plan, c.colours), c.codes);
    }
}

TEST_F(IntarsiaLineCodersTest, TheCodesNotedAreThoseTheLineHolds) {
    struct Case {
        const char* name;
        IntarsiaLineCodersPlan plan;
        Bytes colours;
        int width;
        FirstNeedles firstNeedles;  // code, needle
    };
    // The list runs by first needle, not by when a code was given: {20, 20, 4, 0, 70, 4} codes as
    // {6, 6, 4, 0, 5, 4}, so 6 leads although it was given last. In the second case colour 11
    // takes 13 at needle 8 in the first pass, then colour 20 takes the same code at needle 7, and
    // the noted needle must move back from 8 to 7. Code 0 is not listed.
    const Case cases[] = {
        {.name = "a second-pass colour before the first-pass colours",
         .plan = IntarsiaLineCodersPlan::Tagged,
         .colours = {20, 20, 4, 0, 70, 4},
         .width = 6,
         .firstNeedles = {{6, 0}, {4, 2}, {5, 4}}},
        {.name = "code 13 of a first-pass colour starts at the second-pass colour before it",
         .plan = IntarsiaLineCodersPlan::Tagged,
         .colours = {4, 5, 6, 7, 8, 9, 10, 20, 11},
         .width = 9,
         .firstNeedles = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}, {10, 6}, {13, 7}}},
        {.name = "odd runs and needles past the width",
         .plan = IntarsiaLineCodersPlan::CarrierList,
         .colours = {0, Jersey, Jersey, Jersey, 0, BackKnit, 4, 4},
         .width = 7,
         .firstNeedles = {{1, 1}, {2, 5}, {6, 6}}},
        {.name = "colours without an action note nothing",
         .plan = IntarsiaLineCodersPlan::Tagged,
         .colours = {0, 254, 0},
         .width = 3,
         .firstNeedles = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IntarsiaLineCoders::CodedLine coded = coders.CodeLine(c.plan, c.colours, c.width);
        EXPECT_EQ(Listed(coded.codes.firstNeedles), c.firstNeedles);
        // Scanning the finished line against the same expectation ties the coder's notes to the
        // bytes it packed.
        EXPECT_EQ(Listed(PatLineList::FirstNeedles(coded.line, c.width)), c.firstNeedles);
    }
}

TEST_F(IntarsiaLineCodersTest, APartWithoutStitchesStillWritesItsLine) {
    const Bytes colours{0, 254, 254, 0, 0, 0};
    // The tag's hex digits name the carriers and 0 names none, so 0x30 is carrier 3 alone. Colours
    // 0 and 254 both code as 0, which makes the stored line six zeros.
    ASSERT_EQ(coders.BuildTaggedLine(0x30, colours, 6, 0), ArrangeResult::Placed);
    EXPECT_EQ(PatLinesWritten(6), 1);
    EXPECT_EQ(PatLine(1, 6), Bytes(6, 0));
    EXPECT_EQ(state.patLineCount, 1);
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).carrierMask, 0);
    EXPECT_EQ(state.carrierSide[2], 'L');  // nothing knitted, nothing travelled
}

TEST_F(IntarsiaLineCodersTest, ATaggedAreaKnitsWithItsCarriersInOneSystem) {
    // Carrier 1 is not set up by the constructor, and it must stand beside carrier 3 for the two
    // to run together.
    state.carrierSide[0] = 'L';
    const Bytes colours{Jersey, Jersey, BackKnit, 4, 0, 0};
    ASSERT_EQ(coders.BuildTaggedLine(0x31, colours, 6, 2), ArrangeResult::Placed);
    const auto& one = System(1);
    EXPECT_EQ(one.frontLine, 1);
    EXPECT_EQ(one.backLine, 1);
    // Carrier n sets bit n - 1, whereas in the knit and tuck masks below the bit number is the
    // code itself: jersey is code 1, back knit 2, and colour 4 takes the new code 4.
    EXPECT_EQ(one.carrierMask, 0b101);  // carriers 3 and 1
    EXPECT_EQ(one.frontKnitMask, 1U << 1);
    EXPECT_EQ(one.backKnitMask, 1U << 2);
    EXPECT_EQ(one.frontAltMask, 1U << 4);  // the entry tuck
    EXPECT_EQ(state.rowRequest.systemTagB[0], 2);
    EXPECT_EQ(state.carrierSide[0], 'R');
    EXPECT_EQ(state.carrierSide[2], 'R');
    EXPECT_EQ(PagesWritten(), 0);
}

TEST_F(IntarsiaLineCodersTest, CarriersOnTwoSidesAreAYarnErrorAfterTwoPages) {
    // Tag 0x35 names carriers 3 and 5, which now stand on opposite sides.
    state.carrierSide[4] = 'R';
    const Bytes colours{Jersey, Jersey, 0, 0, 0, 0};
    EXPECT_EQ(coders.BuildTaggedLine(0x35, colours, 6, 0), ArrangeResult::YarnError);
    // Pages are already written when the error comes back, so a caller cannot take it to mean that
    // the CNT file is unchanged.
    EXPECT_EQ(PagesWritten(), 2);
    EXPECT_EQ(coders.BuildStopsLine(stops, 0x35, colours, 6), ArrangeResult::YarnError);
}

TEST_F(IntarsiaLineCodersTest, AStopsLineGivesThePassItsYarnStops) {
    const Bytes colours{Both, Jersey, 0, 0, 0, 0};
    ASSERT_EQ(coders.BuildStopsLine(stops, 0x03, colours, 6), ArrangeResult::Placed);
    EXPECT_EQ(state.rowRequest.yarnStops, stops);
    EXPECT_EQ(state.rowRequest.intarsiaMark, PassMarkSet);
    EXPECT_EQ(state.rowRequest.bothBedsMark, PassMarkSet);  // colour 3 knits on both beds
}

TEST_F(IntarsiaLineCodersTest, ACarrierListTurnsEveryCarrierItNames) {
    const Bytes carriers{5, 3};
    const Bytes colours{Jersey, Jersey, Jersey, BackKnit, BackKnit, BackKnit};
    // Carriers come as one byte each here, not as hex digits of a tag.
    ASSERT_EQ(coders.BuildCarrierListLine(stops, carriers, colours, 6), ArrangeResult::Placed);
    EXPECT_EQ(state.carrierSide[2], 'R');
    EXPECT_EQ(state.carrierSide[4], 'R');
    EXPECT_EQ(System(1).carrierMask, 0b10100);
    EXPECT_EQ(state.rowRequest.yarnStops, stops);
    EXPECT_EQ(state.rowRequest.intarsiaMark, PassMarkSet);

    // Carriers standing on the far side turn too: the list is not tested.
    ASSERT_EQ(coders.BuildCarrierListLine(stops, carriers, colours, 6), ArrangeResult::Placed);
    EXPECT_EQ(state.carrierSide[2], 'L');
}

TEST_F(IntarsiaLineCodersTest, ACarrierListLineThatFindsNoSystemStartsTheNextPass) {
    Occupy(1, 7);
    Occupy(2, 8);
    const Bytes carriers{3};
    const Bytes colours{Jersey, Jersey, 0, 0, 0, 0};
    ASSERT_EQ(coders.BuildCarrierListLine(stops, carriers, colours, 6), ArrangeResult::Placed);
    EXPECT_EQ(PagesWritten(), 1);
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).frontKnitMask, 1U << 1);
    EXPECT_EQ(state.rowRequest.intarsiaMark, PassMarkSet);

    // A racked pass cannot take knitting: the line goes to the next pass.
    state.rowRequest.passRack = 3;
    ASSERT_EQ(coders.BuildCarrierListLine(stops, carriers, colours, 6), ArrangeResult::Placed);
    EXPECT_EQ(PagesWritten(), 2);
    EXPECT_EQ(System(1).frontLine, 2);
}

TEST_F(IntarsiaLineCodersTest, ARefusedPatLineStopsTheCoder) {
    RefusePatLines();
    // A line that cannot be stored is reported with the same result as a failed page write, so the
    // result alone does not tell which file refused.
    EXPECT_EQ(coders.BuildTaggedLine(0x03, Bytes{Jersey}, 1, 0), ArrangeResult::PageWriteFailed);
}

}  // namespace
}  // namespace pellok
