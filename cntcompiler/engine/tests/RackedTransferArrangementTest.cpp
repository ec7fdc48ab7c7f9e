/*
 * Tests how racked stitch transfers are placed in the three systems of a pass, and when the pass
 * has to be closed as a page first. The helpers enter the code at different depths: Arrange runs a
 * row with its planned racking codes, Split starts at the split of one group, and direct calls to
 * ArrangeTransferGroup place a single selection. Results are read from the shared row request,
 * which holds the pass still open, and from the pages already written. Tests that loop over cases
 * on one request therefore begin each case with NextRowRequest.
 */
#include "cntcompiler/engine/RackedTransferArrangement.h"
#include "cntcompiler/engine/tests/EngineFixture.h"

#include <limits>

namespace pellok::test {
namespace {

// Colours of this test's own table entries: a racked move and its side.
constexpr std::uint8_t FrontRight = 240;  // front bed gives its stitches, rack code 3, side 'R'
constexpr std::uint8_t BackRight = 241;   // back bed, rack code 3, side 'R'
constexpr std::uint8_t FrontLeft = 242;   // front bed, rack code 3, side 'L'
// Side 0 leaves the scan direction of a split to the page number: the split cases expect left to
// right on page 1 and right to left on page 2.
constexpr std::uint8_t FrontUnsided = 243;
constexpr std::uint8_t FrontFive = 244;  // front bed, rack code 5
// Racking codes 0 and 15 lie just outside the range that gets placed, so needles with this entry
// or the next one must leave the request untouched.
constexpr std::uint8_t Unracked = 245;   // front bed, rack code 0
constexpr std::uint8_t RackFifteen = 246;
constexpr std::uint8_t BackSeven = 247;   // back bed, rack code 7
constexpr std::uint8_t FrontSeven = 248;  // front bed, rack code 7
constexpr std::uint8_t FrontOne = 249;    // front bed, rack code 1

constexpr int Rack = 3;
constexpr int LineNumber = 9;

std::uint16_t Bit(int code) {
    return static_cast<std::uint16_t>(1U << code);
}

// A system holding the front transfer of an earlier line at this test's racking.
void HoldTransfer(tagCntRowRequest& request, int system) {
    auto& entry = request.System(system);
    entry.frontLine = LineNumber - 1;
    entry.backLine = LineNumber - 1;
    entry.frontState = 2;
    // Code 1 differs from the codes 4, 5 and 6 that the tests place beside held systems, so an old
    // selection cannot pass for a new one.
    entry.frontKnitMask = Bit(1);
    // System and pass both rack with this test's own code. A group that moves on or opens a page
    // beside this entry does so because the system is busy, not because the racking differs.
    request.systemRack[static_cast<std::size_t>(system - 1)] = Rack;
    request.passRack = Rack;
}

void HoldTransfers(tagCntRowRequest& request, int systems) {
    for (int system = 1; system <= systems; ++system) {
        HoldTransfer(request, system);
    }
}

// The whole pitches a page racks for a rack code.
int Pitches(int rackCode) {
    // The integer division drops a half pitch: code 3 gives 13 / 2 = 6, code 5 gives 11 / 2 = 5,
    // and codes 3 and 4 share the same count.
    return (16 - rackCode) / 2;
}

class RackedTransferArrangementTest : public EngineFixture {
protected:
    RackedTransferArrangementTest() {
        Move(FrontRight, 1, Rack, 'R');
        Move(BackRight, 2, Rack, 'R');
        Move(FrontLeft, 1, Rack, 'L');
        Move(FrontUnsided, 1, Rack, 0);
        Move(FrontFive, 1, 5, 'R');
        Move(Unracked, 1, 0, 'R');
        Move(RackFifteen, 1, 15, 'R');
        Move(BackSeven, 2, 7, 'R');
        Move(FrontSeven, 1, 7, 'R');
        Move(FrontOne, 1, 1, 'R');
    }

    void Move(std::uint8_t colour, std::uint8_t bed, std::uint8_t rackCode, std::uint8_t side) {
        // Cleared first, so that a test which calls Move again for the same colour keeps nothing
        // from the constructor's entry.
        Action(colour) = {};
        Action(colour).moveBed = bed;
        Action(colour).rackCode = rackCode;
        Action(colour).rackSide = side;
    }

    bool Arrange(const Bytes& colours, const Bytes& codes, int splitMode = 0) {
        // The width comes from the colours. A test that wants a width beyond its colours has to
        // call ArrangeRackedTransfers itself.
        const int width = static_cast<int>(colours.size());
        return arrangement.ArrangeRackedTransfers(RackingCodes(colours), colours, width, codes,
                                                  LineNumber, splitMode);
    }

    // The racking codes of the row's cable plan.
    Bytes RackingCodes(const Bytes& colours) {
        // Both outputs are sized to one entry per needle before the call. The planner needs the
        // pass marks as well, but only the codes go on to the arrangement.
        Bytes codes(colours.size());
        Bytes passMarks(colours.size());
        engine.Cables().PlanCableRacking(colours, static_cast<int>(colours.size()), codes,
                                         passMarks);
        return codes;
    }

    bool Split(const Bytes& colours, const Bytes& codes, int splitMode) {
        // Skips the grouping by racking code, so the colours and codes passed in must already form
        // one group.
        return arrangement.SplitTransferGroup(colours, static_cast<int>(colours.size()), codes,
                                              LineNumber, splitMode);
    }

    // Bound to the engine's own instance, so that it works on the same request, settings and pages
    // that the fixture's helpers read.
    RackedTransferArrangement& arrangement = engine.RackedTransfers();
};

TEST_F(RackedTransferArrangementTest, AGroupTakesSystemOneOfAFreePassWithItsRacking) {
    // One hidden row sets the shown row apart from the source row, so that swapping the two would
    // fail the checks on Row and Row - 1.
    state.hiddenRows = 1;
    // Needles 0 and 2 give code 4 from the front bed and needle 1 gives code 6 from the back bed,
    // so one call fills both halves of system 1, with bit 4 and bit 6.
    const Bytes colours{FrontRight, BackRight, FrontRight};
    int hint = 0;

    ASSERT_TRUE(arrangement.ArrangeTransferGroup(colours, 3, Line({4, 6, 4}), LineNumber, hint));

    const auto& taken = System(1);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(taken.frontState, 2);
    EXPECT_EQ(taken.backState, 2);
    EXPECT_EQ(taken.frontKnitMask, Bit(4));
    EXPECT_EQ(taken.backKnitMask, Bit(6));
    EXPECT_EQ(taken.frontLine, LineNumber);
    EXPECT_EQ(taken.backLine, LineNumber);
    EXPECT_EQ(taken.sourceRow, Row);
    EXPECT_EQ(taken.shownRow, Row - 1);
    EXPECT_EQ(state.rowRequest.passRack, Rack);
    EXPECT_EQ(state.rowRequest.systemRack[0], Rack);
    EXPECT_EQ(System(2).frontLine, 0);
    EXPECT_EQ(PagesWritten(), 0);
}

TEST_F(RackedTransferArrangementTest, TheSystemFollowsTheBusySystemsTheHintAndTheArrangement) {
    using Prepare = void (*)(tagCntRowRequest&);
    struct Case {
        const char* name;
        Prepare prepare;
        int hint;
        int arrangementFlag;
        int expectedSystem;
        int expectedPages;
    };
    // The lambdas must stay without captures, because only then do they convert to the plain
    // function pointer in Case.
    const Prepare freePass = [](tagCntRowRequest&) {};
    const Case cases[] = {
        {"free pass", freePass, 0, 0, 1, 0},
        {"system 1 holds another line", [](auto& r) { HoldTransfers(r, 1); }, 0, 0, 2, 0},
        {"systems 1 and 2 hold other lines", [](auto& r) { HoldTransfers(r, 2); }, 0, 0, 3, 0},
        {"all systems hold other lines", [](auto& r) { HoldTransfers(r, 3); }, 0, 0, 1, 1},
        {"system 1 racks another code on this line",
         [](auto& r) {
             // System 1 now holds the very line being placed, but racks it with code 5 instead of
             // 3. The group moves on to system 2 and the pass stays open.
             HoldTransfer(r, 1);
             r.System(1).frontLine = LineNumber;
             r.System(1).backLine = LineNumber;
             r.systemRack[0] = 5;
         },
         0, 0, 2, 0},
        {"system 1 changed lines keeps systems 2 and 3 out",
         [](auto& r) {
             // The front half already holds this line while the back half still knits the one
             // before. Systems 2 and 3 are empty, yet the group must not use them: the pass is
             // closed and system 1 is taken on the next one.
             r.System(1).frontLine = LineNumber;
             r.System(1).backLine = LineNumber - 1;
             r.System(1).backState = 1;
         },
         0, 0, 1, 1},
        {"hint 2 passes system 1 over", freePass, 2, 0, 2, 0},
        {"hint 3 passes systems 1 and 2 over", freePass, 3, 0, 3, 0},
        {"arrangement flag takes system 1 whatever the hint", freePass, 3, 1, 1, 0},
        {"arrangement flag keeps systems 2 and 3 out", [](auto& r) { HoldTransfers(r, 1); }, 0, 1,
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextRowRequest(state.rowRequest, Row, 0);
        // Pages add up over the cases, so each case compares only the pages written after this
        // point.
        const int pagesBefore = PagesWritten();
        c.prepare(state.rowRequest);
        state.arrangementFlag = c.arrangementFlag;
        // The hint works both ways: going in, it names the lowest system to try, and coming out,
        // it names the system taken. Hint 3 on a free pass stays 3, while the arrangement flag
        // turns it into 1.
        int hint = c.hint;

        ASSERT_TRUE(
            arrangement.ArrangeTransferGroup(Bytes{FrontRight}, 1, Line({5}), LineNumber, hint));

        EXPECT_EQ(hint, c.expectedSystem);
        EXPECT_EQ(PagesWritten() - pagesBefore, c.expectedPages);
        EXPECT_EQ(System(c.expectedSystem).frontKnitMask & Bit(5), Bit(5));
        EXPECT_EQ(System(c.expectedSystem).frontLine, LineNumber);
    }
}

TEST_F(RackedTransferArrangementTest, ADifferentRackingStartsANewPage) {
    struct Case {
        const char* name;
        std::uint8_t passRack;
        std::uint8_t heldState;  // of system 1's back half
    };
    const Case cases[] = {
        {"the pass racks with another code", 5, 0},
        {"an unracked pass already transfers", 0, 2},
        {"an unracked pass holds transfer state 3", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextRowRequest(state.rowRequest, Row, 0);
        const int pagesBefore = PagesWritten();
        state.rowRequest.passRack = c.passRack;
        // A pass racking of 0 alone would be a free pass. The transfer state in the back half is
        // what marks it as an unracked pass that cannot take on racking code 3.
        System(1).backState = c.heldState;
        int hint = 0;

        ASSERT_TRUE(
            arrangement.ArrangeTransferGroup(Bytes{FrontRight}, 1, Line({5}), LineNumber, hint));

        EXPECT_EQ(PagesWritten() - pagesBefore, 1);
        EXPECT_EQ(state.rowRequest.passRack, Rack);
        EXPECT_EQ(System(1).frontKnitMask, Bit(5));
        // The held state left with the written page, so system 1 starts empty and carries the new
        // front selection alone.
        EXPECT_EQ(System(1).backState, 0);
    }
}

TEST_F(RackedTransferArrangementTest, ACodeWithoutAMoveBedCountsAsPlacedButRecordsNothing) {
    // Replaces the constructor's entry by one with move bed 0, which belongs to neither bed.
    Move(FrontRight, 0, Rack, 'R');
    int hint = 0;

    ASSERT_TRUE(
        arrangement.ArrangeTransferGroup(Bytes{FrontRight}, 1, Line({5}), LineNumber, hint));

    // The caller sees a success and system 1 in the hint, although neither a line nor a racking
    // was stored.
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(System(1).frontLine, 0);
    EXPECT_EQ(state.rowRequest.passRack, 0);
}

TEST_F(RackedTransferArrangementTest, NeedlesOutsideTheRackingCodesPlaceNothing) {
    struct Case {
        const char* name;
        Bytes colours;
        Bytes codes;
    };
    const Case cases[] = {
        {"racking code 0", {Unracked, Unracked}, Line({1, 2})},
        {"racking code 15", {RackFifteen, RackFifteen}, Line({1, 2})},
        {"codes beyond the row colours", {FrontRight}, Line({0, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);

        // Called directly because the last case needs width 2 with a single colour: needle 1 has
        // code 2 but no colour behind it, and needle 0 has code 0.
        ASSERT_TRUE(arrangement.ArrangeRackedTransfers(RackingCodes(c.colours), c.colours, 2,
                                                       c.codes, LineNumber, 0));

        EXPECT_EQ(System(1).frontLine, 0);
        EXPECT_EQ(state.rowRequest.passRack, 0);
        EXPECT_EQ(PagesWritten(), 0);
    }
}

TEST_F(RackedTransferArrangementTest, HigherRackingCodesArePlacedFirstEachOnItsOwnPass) {
    // Needle 1 racks with code 5 and goes first although needle 0 stands to its left. Code 3
    // cannot share that pass, so page 1 is written with 5 pitches and code 3 stays in the open
    // request.
    ASSERT_TRUE(Arrange({FrontRight, FrontFive}, Line({1, 2})));

    EXPECT_EQ(PagesWritten(), 1);
    EXPECT_EQ(Page(1).racking, Pitches(5));
    EXPECT_EQ(state.rowRequest.passRack, Rack);
    EXPECT_EQ(System(1).frontKnitMask, Bit(1));
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(RackedTransferArrangementTest, EveryNeedleOfAGroupsCodeJoinsItsGroup) {
    // Needle 0 racks less than needle 1 but shares its code: one selection on
    // one pass, racked as the code's leftmost needle.
    ASSERT_TRUE(Arrange({FrontOne, FrontRight}, Line({1, 1})));

    EXPECT_EQ(PagesWritten(), 0);
    EXPECT_EQ(state.rowRequest.passRack, 1);
    EXPECT_EQ(System(1).frontKnitMask, Bit(1));
}

TEST_F(RackedTransferArrangementTest, WithFbTransferEachMoveBedIsAGroupOfItsOwnFrontFirst) {
    // The back move stands at the lower needle, so the front-first result below cannot come from
    // needle order.
    const Bytes colours{BackSeven, FrontSeven};
    const Bytes codes = Line({2, 3});

    ASSERT_TRUE(Arrange(colours, codes));
    // One group: both halves of system 1.
    EXPECT_EQ(System(1).backKnitMask, Bit(2));
    EXPECT_EQ(System(1).frontKnitMask, Bit(3));

    NextRowRequest(state.rowRequest, Row, 0);
    settings.fbTransfer = true;
    ASSERT_TRUE(Arrange(colours, codes));
    // The front group takes system 1; the back group cannot transfer beside it.
    EXPECT_EQ(System(1).frontKnitMask, Bit(3));
    EXPECT_EQ(System(1).backKnitMask, 0);
    EXPECT_EQ(System(2).backKnitMask, Bit(2));
    EXPECT_EQ(System(2).backState, 2);
    EXPECT_EQ(PagesWritten(), 0);
}

TEST_F(RackedTransferArrangementTest, ASplitModeSendsATouchingGroupThroughTheSplit) {
    ASSERT_TRUE(Arrange({FrontRight, FrontRight, FrontRight}, Line({1, 1, 2}), 1));

    EXPECT_EQ(System(1).frontKnitMask, Bit(1));
    EXPECT_EQ(System(2).frontKnitMask, Bit(2));
}

TEST_F(RackedTransferArrangementTest, ATouchingGroupSplitsIntoRunsScannedFromTheRackSide) {
    struct Case {
        const char* name;
        std::uint8_t colour;
        int pageNumber;
        Bytes codes;
        // Mode 1 puts only the remaining code into the second selection, mode 2 the whole group:
        // for codes 1, 1, 2 that is bit 2 against bits 1 and 2.
        int splitMode;
        std::uint16_t firstMask;   // the first selection, in system 1
        std::uint16_t secondMask;  // the second, in system 2 by the hint
    };
    const Case cases[] = {
        // The run's code is taken from needle 0; needle 2 is consumed unselected.
        {"side R scans from the left", FrontRight, 1, Line({1, 1, 2}), 1, Bit(1), Bit(2)},
        {"another mode places the whole group second", FrontRight, 1, Line({1, 1, 2}), 2, Bit(1),
         static_cast<std::uint16_t>(Bit(1) | Bit(2))},
        {"side L scans from the right", FrontLeft, 1, Line({1, 2, 2}), 1, Bit(2), Bit(1)},
        {"no side on an odd page scans from the left", FrontUnsided, 1, Line({1, 2, 2}), 1, Bit(1),
         Bit(2)},
        {"no side on an even page scans from the right", FrontUnsided, 2, Line({1, 2, 2}), 1,
         Bit(2), Bit(1)},
        {"a group that does not touch is placed whole", FrontRight, 1, Line({1, 0, 2}), 1,
         static_cast<std::uint16_t>(Bit(1) | Bit(2)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextRowRequest(state.rowRequest, Row, 0);
        state.pageNumber = c.pageNumber;

        // Three needles of one colour leave the codes, the side, the page number and the mode as
        // the only things that vary.
        ASSERT_TRUE(Split(Bytes(3, c.colour), c.codes, c.splitMode));

        EXPECT_EQ(System(1).frontKnitMask, c.firstMask);
        EXPECT_EQ(System(2).frontKnitMask, c.secondMask);
        EXPECT_EQ(PagesWritten(), 0);
    }
}

TEST_F(RackedTransferArrangementTest, AFirstSelectionInSystemThreeHandsHintTwoOn) {
    HoldTransfers(state.rowRequest, 2);

    // Code 4 goes to system 3, the only free one. Hint 2 then rules out system 1 for code 6, so
    // the pass is written as page 1 and code 6 starts the next pass in system 1.
    ASSERT_TRUE(Split(Bytes(3, FrontRight), Line({4, 4, 6}), 1));

    // Without the hint system 3 would take the second selection too.
    EXPECT_EQ(PagesWritten(), 1);
    EXPECT_EQ(Page(1).racking, Pitches(Rack));
    EXPECT_EQ(System(1).frontKnitMask, Bit(6));
    EXPECT_EQ(System(3).frontLine, 0);
}

TEST_F(RackedTransferArrangementTest, TheArrangementFlagClosesThePassAfterTheFirstSelection) {
    state.arrangementFlag = 1;

    // The flag ties both selections to system 1. Bit 1 is therefore written out as a page of its
    // own before bit 2 takes the same system.
    ASSERT_TRUE(Split(Bytes(3, FrontRight), Line({1, 1, 2}), 1));

    EXPECT_EQ(PagesWritten(), 1);
    EXPECT_EQ(System(1).frontKnitMask, Bit(2));
}

TEST_F(RackedTransferArrangementTest, AFailedPageWriteReachesTheCaller) {
    RefuseWrites();
    // With three busy systems a page has to be written before anything can be placed, so each of
    // the three entry points runs into the refused write.
    HoldTransfers(state.rowRequest, 3);
    const Bytes colours{FrontRight, FrontRight, FrontRight};
    int hint = 0;

    EXPECT_FALSE(arrangement.ArrangeTransferGroup(colours, 3, Line({5, 0, 0}), LineNumber, hint));
    // A failed call leaves the hint as it was and names no system.
    EXPECT_EQ(hint, 0);
    EXPECT_FALSE(Arrange(colours, Line({5, 0, 0})));
    EXPECT_FALSE(Split(colours, Line({5, 5, 6}), 1));

    // The pass closed between the selections fails even when every code fits.
    NextRowRequest(state.rowRequest, Row, 0);
    state.arrangementFlag = 1;
    EXPECT_FALSE(Split(colours, Line({5, 5, 6}), 1));
}

TEST(CompileStateRows, StampRowsCutsTheRowsToSixteenBits) {
    const CompileSettings settings;
    CompileState state{settings, false};
    tagCntSystemEntry entry;

    // Row 0 less one hidden row would be -1. The shown row stops at 0 instead of wrapping to
    // 65535.
    state.currentRow = 0;
    state.hiddenRows = 1;
    state.StampRows(entry);
    EXPECT_EQ(entry.shownRow, 0);
    EXPECT_EQ(entry.sourceRow, 0);

    // 65537 does not fit into sixteen bits. Plain truncation would give 1, but the expected result
    // is the largest value, 65535.
    state.currentRow = std::numeric_limits<std::uint16_t>::max() + 2;
    state.hiddenRows = 0;
    state.StampRows(entry);
    EXPECT_EQ(entry.shownRow, std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(entry.sourceRow, std::numeric_limits<std::uint16_t>::max());
}

}  // namespace
}  // namespace pellok::test
