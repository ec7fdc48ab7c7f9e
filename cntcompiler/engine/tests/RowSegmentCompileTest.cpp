/*
 * Drives CompileRowSegment over needles 2 to 5 of an eight-needle row and looks at what it leaves
 * behind: the PAT line, the pending system, the carrier's side and the caller's buffers. The
 * fixture puts carrier 3 on the left, and Segment() joins a source row with the fixture's beds.
 * The later tests each alter the setup, for example by taking away the carrier's side, and compare
 * the outcome.
 */
#include "cntcompiler/engine/RowSegmentCompile.h"

#include "cntcompiler/engine/tests/EngineFixture.h"
#include "cntcompiler/tests/StitchColours.h"

#include <gtest/gtest.h>

namespace pellok {
namespace {

using test::Bytes;

using test::Jersey;
constexpr std::uint8_t RackedLeft = 21;  // knits, then moves its loop to the left
constexpr int RowSegmentCompileWidth = 8;

class RowSegmentCompileTest : public test::EngineFixture {
protected:
    RowSegmentCompileTest() {
        state.usedWidth = RowSegmentCompileWidth;
        state.carrierSide[2] = 'L';
    }

    RowSegment Segment(Bytes& source) {
        // The segment refers to the caller's row and the fixture's bed buffers: the tests see
        // source, targetBeds and bedState change after a call. The source row must therefore
        // outlive the segment.
        return {.sourceRow = source,
                .cableRow = source,
                .nextRow = next,
                .targetBeds = targetBeds,
                .bedState = bedState,
                .carrierByte = 0x30,
                .firstNeedle = 2,
                .lastNeedle = 5,
                .width = RowSegmentCompileWidth,
                .oneByOne = 0,
                .rackingRemoval = 0,
                .targetsEnabled = true,
                .skipRacked = 0,
                .clearBeds = false,
                .changeBeds = false,
                .tagB = 2};
    }

    Bytes next = Bytes(RowSegmentCompileWidth, Jersey);
    // Prefilled with 7, and bedState with 1, so that a buffer left alone can be told from one
    // reset to 0.
    Bytes targetBeds = Bytes(RowSegmentCompileWidth, 7);
    Bytes bedState = Bytes(RowSegmentCompileWidth, 1);
};

TEST_F(RowSegmentCompileTest, TheStretchKnitsAloneWithItsOwnCarriers) {
    Bytes source(RowSegmentCompileWidth, Jersey);
    ASSERT_EQ(engine.Segments().CompileRowSegment(Segment(source)), ArrangeResult::Placed);
    // Both ends of the stretch are included: needles 2 to 5 get code 1, the others 0 although
    // their source colour is Jersey too.
    EXPECT_EQ(PatLines(RowSegmentCompileWidth), (std::vector<Bytes>{{0, 0, 1, 1, 1, 1, 0, 0}}));
    EXPECT_EQ(state.carrierHistory[0], 0x0300);
    EXPECT_EQ(state.carrierHistory[1], 0);
    // Carrier byte 0x30 selects carrier 3, hence bit 2 here and index 2 in carrierSide.
    EXPECT_EQ(System(1).carrierMask, 1U << 2);
    EXPECT_EQ(state.rowRequest.systemTagB[0], 2);
    EXPECT_EQ(state.carrierSide[2], 'R');
    EXPECT_EQ(targetBeds, Bytes(RowSegmentCompileWidth, 7));  // no connecting pass asked for
}

TEST_F(RowSegmentCompileTest, RackingRemovalClearsTheStretchsRackedColoursFirst) {
    Bytes source{Jersey, Jersey, Jersey, RackedLeft, Jersey, Jersey, Jersey, RackedLeft};
    RowSegment segment = Segment(source);
    segment.rackingRemoval = 1;
    ASSERT_EQ(engine.Segments().CompileRowSegment(segment), ArrangeResult::Placed);
    // Needle 3 lies inside the stretch and is cleared in the source row itself; needle 7 has the
    // same colour but lies outside and keeps it.
    EXPECT_EQ(source, (Bytes{Jersey, Jersey, Jersey, 0, Jersey, Jersey, Jersey, RackedLeft}));
    EXPECT_EQ(PatLine(PatLinesWritten(RowSegmentCompileWidth), RowSegmentCompileWidth),
              (Bytes{0, 0, 1, 0, 1, 1, 0, 0}));
}

TEST_F(RowSegmentCompileTest, ACarrierWithoutASideIsAYarnErrorAfterTheLinesWritten) {
    state.carrierSide[2] = 0;
    Bytes source(RowSegmentCompileWidth, Jersey);
    EXPECT_EQ(engine.Segments().CompileRowSegment(Segment(source)), ArrangeResult::YarnError);
    // The PAT line goes out before the carrier is checked, and the error does not take it back.
    EXPECT_EQ(PatLinesWritten(RowSegmentCompileWidth), 1);
}

TEST_F(RowSegmentCompileTest, TheBedsStartAgainWhenAsked) {
    Bytes source(RowSegmentCompileWidth, Jersey);
    RowSegment segment = Segment(source);
    segment.clearBeds = true;
    segment.changeBeds = true;
    ASSERT_EQ(engine.Segments().CompileRowSegment(segment), ArrangeResult::Placed);
    EXPECT_EQ(targetBeds, Bytes(RowSegmentCompileWidth, 0));
    EXPECT_EQ(bedState, Bytes(RowSegmentCompileWidth, 0));
}

}  // namespace
}  // namespace pellok
