/*
 * Checks when an intarsia area counts as safe for its carrier. Loops that must change beds are
 * marks, and a mark within the safety distance of the area's end away from the carrier's present
 * side makes the area unsafe. Marks can come from the area's own colours, or from the next row
 * wanting a loop on the other bed, with the bed state telling what an empty needle holds.
 */
#include "cntcompiler/engine/IntarsiaSafety.h"

#include "cntcompiler/engine/tests/EngineFixture.h"
#include "cntcompiler/tests/StitchColours.h"

#include <gtest/gtest.h>

namespace pellok {
namespace {

using test::Bytes;

using test::BackKnit;
using test::Jersey;
constexpr std::uint8_t IntarsiaSafetyTransfer = 20;  // knits, then transfers to the back
// From needle 2 the move would end at 2 - 7 = -5, off the bed, so in the table below it leaves no
// mark although needle 2 is within the distance.
constexpr std::uint8_t FarLeft = 203;                // moves its loop 7 needles left to the back
constexpr int IntarsiaSafetyCarrier = 3;
constexpr int IntarsiaSafetyWidth = 12;

class IntarsiaSafetyTest : public test::EngineFixture {
protected:
    IntarsiaSafetyTest() {
        // Clearing the entry first keeps anything the compile state holds for this colour from
        // mixing with the move set up here.
        state.colourActions[FarLeft] = {};
        state.colourActions[FarLeft].frontAction = 1;
        state.colourActions[FarLeft].rackCode = 2;
        state.colourActions[FarLeft].rackSide = 'L';
        state.colourActions[FarLeft].passGroup = 4;
        state.colourActions[FarLeft].isStitch = 1;
    }
};

TEST_F(IntarsiaSafetyTest, AMarkNearTheCarriersEndMakesTheAreaUnsafe) {
    struct Case {
        const char* name;
        int distance;
        char side;   // of the carrier
        Bytes area;  // the area's colours; needles beyond are 0
        Bytes next;
        bool safe;
    };
    // The area covers needles 2 to 9.
    const Bytes plain{0, 0, Jersey, Jersey, Jersey, Jersey, Jersey, Jersey, Jersey, Jersey};
    // Changes one needle of a copy, so plain stays as it is for the other cases.
    const auto with = [&](int needle, std::uint8_t colour) {
        Bytes area = plain;
        area[static_cast<std::size_t>(needle)] = colour;
        return area;
    };
    // With distance 3 and the carrier on the right, the needles tested run from 2 to 2 + 3 - 1 =
    // 4, so 5 is outside. With the carrier on the left they run from 9 down to 9 - 3 = 6, one
    // needle more, so 6 is inside and 5 outside.
    const Case cases[] = {
        {.name = "no safety distance",
         .distance = 0,
         .side = 'L',
         .area = with(9, IntarsiaSafetyTransfer),
         .next = {},
         .safe = true},
        {.name = "from the left: a transfer N needles on is outside",
         .distance = 3,
         .side = 'R',
         .area = with(5, IntarsiaSafetyTransfer),
         .next = {},
         .safe = true},
        {.name = "from the left: a transfer N - 1 needles on is inside",
         .distance = 3,
         .side = 'R',
         .area = with(4, IntarsiaSafetyTransfer),
         .next = {},
         .safe = false},
        {.name = "from the right: a transfer N needles back is inside",
         .distance = 3,
         .side = 'L',
         .area = with(6, IntarsiaSafetyTransfer),
         .next = {},
         .safe = false},
        {.name = "from the right: N + 1 needles back is outside",
         .distance = 3,
         .side = 'L',
         .area = with(5, IntarsiaSafetyTransfer),
         .next = {},
         .safe = true},
        {.name = "the next row wants the end needle's loop on the back",
         .distance = 3,
         .side = 'L',
         .area = plain,
         .next = {0, 0, 0, 0, 0, 0, 0, 0, 0, BackKnit},
         .safe = false},
        {.name = "a move beyond the left edge is dropped",
         .distance = 3,
         .side = 'R',
         .area = with(2, FarLeft),
         .next = {0, 0, Jersey},
         .safe = true},
        {.name = "an area without colours",
         .distance = 3,
         .side = 'R',
         .area = {},
         .next = {BackKnit},
         .safe = true},
    };
    // No loops are kept from earlier rows, so the area and the next row alone decide these cases.
    const Bytes bedState(IntarsiaSafetyWidth, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Distance and side are taken from the shared settings and state, so each case must set
        // both or it would inherit the previous one's.
        settings.intarsiaSafe = c.distance;
        state.carrierSide[IntarsiaSafetyCarrier - 1] = static_cast<std::uint8_t>(c.side);
        EXPECT_EQ(engine.Safety().IntarsiaEdgeSafe(c.area, c.next, bedState, IntarsiaSafetyCarrier,
                                                   IntarsiaSafetyWidth, 0),
                  c.safe);
    }
}

TEST_F(IntarsiaSafetyTest, TheBedStateStandsInForAnEmptyNeedle) {
    // With the carrier on the left, distance 2 reaches from needle 2 down to 2 - 2 = 0, which puts
    // the empty needle 1 within it.
    settings.intarsiaSafe = 2;
    state.carrierSide[IntarsiaSafetyCarrier - 1] = 'L';
    const Bytes area{Jersey, 0, Jersey};
    const Bytes next{0, BackKnit, 0};
    // Needle 1 holds no loop here, so the next row's back knit has nothing to move and leaves no
    // mark.
    EXPECT_TRUE(
        engine.Safety().IntarsiaEdgeSafe(area, next, Bytes(3, 0), IntarsiaSafetyCarrier, 3, 0));
    // A front loop kept on needle 1 must go to the back for the next row.
    EXPECT_FALSE(
        engine.Safety().IntarsiaEdgeSafe(area, next, Bytes{0, 1, 0}, IntarsiaSafetyCarrier, 3, 0));
}

}  // namespace
}  // namespace pellok
