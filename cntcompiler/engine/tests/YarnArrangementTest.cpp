/*
 * Checks how knit lines and line pairs find a place among the three systems of the pending pass.
 * The fixture defines its own colours, opens a request for row 4 with one hidden row and stands
 * the carrier on the left, ready for page 1. A line that fits changes only the request and moves
 * its carriers to the other side; one that does not fit causes the pending page to be written and
 * is tried again on the next, up to two fallback pages. Odd pages take carriers standing at 'L',
 * even pages those at 'R', which explains the page counts expected below.
 */
#include "cntcompiler/engine/YarnArrangement.h"

#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;
using test::Line;

// Colours of this test's own table entries.
constexpr std::uint8_t YarnArrangementFrontKnit = 201;  // knits on the front bed with yarn
constexpr std::uint8_t YarnArrangementBackKnit = 202;   // knits on the back bed with yarn
constexpr std::uint8_t NoAction = 203;
constexpr std::uint8_t FrontAlt = 204;  // front action 5, no yarn

class YarnArrangementTest : public test::EngineFixture {
protected:
    static constexpr int ArrangedRow = 4;
    static constexpr int Hidden = 1;
    static constexpr int Carrier = 3;

    YarnArrangementTest() {
        // These entries are set after the engine exists, which works because the arrangement looks
        // colours up when it is called; a later test even changes entry 0 between two calls.
        auto& table = state.colourActions;
        table[YarnArrangementFrontKnit] = {};
        table[YarnArrangementFrontKnit].frontAction = 1;
        table[YarnArrangementFrontKnit].isStitch = 1;
        table[YarnArrangementBackKnit] = {};
        table[YarnArrangementBackKnit].backAction = 1;
        table[YarnArrangementBackKnit].isStitch = 1;
        table[NoAction] = {};
        table[FrontAlt] = {};
        table[FrontAlt].frontAction = 5;
        state.currentRow = ArrangedRow;
        state.hiddenRows = Hidden;
        NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
        Stand('L');  // ready for page 1, which runs from the left
    }

    // Carriers are numbered from 1 but their sides are stored from index 0, hence the - 1 here and
    // in the carrier masks.
    void Stand(char side) { state.carrierSide[Carrier - 1] = static_cast<std::uint8_t>(side); }

    // Takes the width from the colours, so a test whose line is longer than its colours has to
    // call ArrangeKnitLine directly. The closing 7 and 9 are the two tags that a taken system must
    // show in systemTagA and systemTagB.
    ArrangeResult Knit(const Bytes& colours, const Bytes& line, int lineNumber,
                       bool placeEmpty = false) {
        return arrangement.ArrangeKnitLine(placeEmpty, colours, static_cast<int>(colours.size()),
                                           line, lineNumber, Carrier, 7, 9);
    }

    // A system holding another line, with nothing selected.
    void OccupyLines(int system, std::uint16_t line) {
        // Holding a line is enough to make a system count as taken, even while its masks and
        // carriers stay zero.
        System(system).frontLine = line;
        System(system).backLine = line;
    }

    YarnArrangement& arrangement = engine.Arrangement();
};

TEST_F(YarnArrangementTest, DistinctCodesTakeOneSystemAndMerge) {
    // Code 2 twice and code 5 on the back: handled once each, at their leftmost needle.
    const Bytes colours{YarnArrangementFrontKnit, YarnArrangementBackKnit, YarnArrangementFrontKnit,
                        FrontAlt};
    const Bytes line = Line({2, 5, 2, 6});
    const Bytes before = line;
    ASSERT_EQ(Knit(colours, line, 3), ArrangeResult::Placed);

    EXPECT_EQ(line, before);
    EXPECT_EQ(PagesWritten(), 0);
    const auto& one = System(1);
    EXPECT_EQ(one.frontLine, 3);
    EXPECT_EQ(one.backLine, 3);
    // A code becomes a bit number, and the colour at its needle picks the mask: code 2 over a
    // front knit sets front bit 2, code 5 over a back knit sets back bit 5, and code 6 over front
    // action 5 sets bit 6 of the alternative mask. The second needle with code 2 adds nothing.
    EXPECT_EQ(one.frontKnitMask, 1U << 2);
    EXPECT_EQ(one.frontState, 1);
    EXPECT_EQ(one.backKnitMask, 1U << 5);
    EXPECT_EQ(one.backState, 1);
    EXPECT_EQ(one.frontAltMask, 1U << 6);
    EXPECT_EQ(one.frontAltKind, 2);
    EXPECT_EQ(one.carrierMask, 1U << (Carrier - 1));
    EXPECT_EQ(one.shownRow, ArrangedRow - Hidden);
    EXPECT_EQ(one.sourceRow, ArrangedRow);
    EXPECT_EQ(state.rowRequest.systemTagA[0], 7);
    EXPECT_EQ(state.rowRequest.systemTagB[0], 9);
    // Codes 2 and 5 both need yarn but share one system, so the carrier crosses once; a second
    // crossing would put it back at 'L'.
    EXPECT_EQ(state.carrierSide[Carrier - 1], 'R');  // moved once, by the take
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(YarnArrangementTest, CodesWithoutActionAreSkipped) {
    ASSERT_EQ(Knit({NoAction, NoAction}, Line({1, 2}), 3), ArrangeResult::Placed);
    // With no code left to knit and no request to place an empty line, the call succeeds without
    // taking a system or moving the carrier.
    EXPECT_EQ(System(1).frontLine, 0);
    EXPECT_EQ(state.carrierSide[Carrier - 1], 'L');
}

TEST_F(YarnArrangementTest, LineWithoutKnittingTakesTheFirstFreeSystemOnlyWhenAsked) {
    struct Case {
        int busy;  // systems 1..busy hold line 1
        bool placeEmpty;
        int system;  // where line 5 lands, 0 nowhere
        int pages;
    };
    // With systems 1 and 2 busy the empty line lands in system 3; with all three busy one page is
    // written and the line opens the new pass in system 1. Without placeEmpty it lands nowhere.
    const Case cases[] = {{0, true, 1, 0}, {2, true, 3, 0}, {3, true, 1, 1}, {0, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.busy) + (c.placeEmpty ? " place" : " skip"));
        cnt.clear();
        cntDevice.seek(0);
        NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
        for (int system = 1; system <= c.busy; ++system) {
            OccupyLines(system, 1);
        }
        // Neither needle knits: the first has a knitting colour but code 0, the second has a code
        // but a colour without action.
        ASSERT_EQ(Knit({YarnArrangementFrontKnit, NoAction}, Line({0, 1}), 5, c.placeEmpty),
                  ArrangeResult::Placed);
        EXPECT_EQ(PagesWritten(), c.pages);
        for (int system = 1; system <= 3; ++system) {
            const bool lands = system == c.system;
            // The lines put in beforehand survive only while no page is written, because a written
            // page leaves a fresh request behind.
            const bool kept = c.pages == 0 && system <= c.busy;
            EXPECT_EQ(System(system).frontLine, lands ? 5 : (kept ? 1 : 0)) << system;
            EXPECT_EQ(System(system).frontKnitMask, 0);
        }
        EXPECT_EQ(System(c.system == 0 ? 1 : c.system).carrierMask, 0);
    }
}

TEST_F(YarnArrangementTest, NeedlesBeyondTheRowColoursHaveColourZero) {
    // Only needle 4, past the two row colours, holds a code: colour 0 decides
    // whether the line knits or is placed as an empty line.
    for (const bool colourZeroKnits : {false, true}) {
        SCOPED_TRACE(colourZeroKnits ? "knits" : "no action");
        NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
        state.colourActions[0] =
            state.colourActions[colourZeroKnits ? YarnArrangementFrontKnit : NoAction];
        const Bytes colours{NoAction, NoAction};
        const Bytes line = Line({0, 0, 0, 0, 3});
        // Width 5 is passed by hand because the row has only two colours. Needle 4 carries code 3,
        // so a knitting colour 0 yields mask 1 << 3 = 8, and a colour 0 without action leaves an
        // empty line that uses no carrier.
        ASSERT_EQ(arrangement.ArrangeKnitLine(true, colours, 5, line, 6, Carrier, 7, 9),
                  ArrangeResult::Placed);
        EXPECT_EQ(System(1).frontLine, 6);
        EXPECT_EQ(System(1).frontKnitMask, colourZeroKnits ? 1U << 3 : 0U);
        EXPECT_EQ(System(1).carrierMask, colourZeroKnits ? 1U << (Carrier - 1) : 0U);
    }
}

TEST_F(YarnArrangementTest, CarrierOnTheWrongSideStartsTheNextPass) {
    // Page 1 needs the carrier at 'L'. Standing at 'R' it misses that page and fits page 2, and
    // the crossing there takes it to 'L'.
    Stand('R');
    ASSERT_EQ(Knit({YarnArrangementFrontKnit}, Line({1}), 3), ArrangeResult::Placed);
    EXPECT_EQ(PagesWritten(), 1);
    EXPECT_EQ(state.pageNumber, 2);
    EXPECT_EQ(System(1).frontLine, 3);
    EXPECT_EQ(System(1).frontKnitMask, 1U << 1);
    EXPECT_EQ(state.carrierSide[Carrier - 1], 'L');
}

TEST_F(YarnArrangementTest, BusySystemsSendTheCodeToTheNextPass) {
    OccupyLines(3, 1);  // system 1 needs systems 2 and 3 free; 2 and 3 are not free
    OccupyLines(2, 1);
    ASSERT_EQ(Knit({YarnArrangementFrontKnit}, Line({1}), 3), ArrangeResult::Placed);
    // The carrier stands ready for page 1 only: page 2 fails it, page 3 takes it.
    EXPECT_EQ(PagesWritten(), 2);
    EXPECT_EQ(state.pageNumber, 3);
    EXPECT_EQ(System(1).frontLine, 3);
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(YarnArrangementTest, CarrierThatNeverTravelsIsAYarnError) {
    // This side is neither 'L' nor 'R', so no page direction suits it: the pending pass and both
    // fallback pages fail before the error is returned.
    Stand('?');
    EXPECT_EQ(Knit({YarnArrangementFrontKnit}, Line({1}), 3), ArrangeResult::YarnError);
    EXPECT_EQ(PagesWritten(), 2);  // both fallback pages stay written
    EXPECT_EQ(System(1).frontLine, 0);
}

TEST_F(YarnArrangementTest, RefusedPageIsNotAYarnError) {
    Stand('R');
    // The carrier stands wrong for page 1, so the line needs a new page, and the refused write
    // must be reported as such instead of as missing yarn.
    RefuseWrites();
    EXPECT_EQ(Knit({YarnArrangementFrontKnit}, Line({1}), 3), ArrangeResult::PageWriteFailed);

    NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
    // With all three systems holding a line, each call below has to write a page before it can go
    // on, so each one meets the refusal.
    OccupyLines(1, 1);
    OccupyLines(2, 1);
    OccupyLines(3, 1);
    EXPECT_EQ(Knit({NoAction}, Line({0}), 3, true), ArrangeResult::PageWriteFailed);
    EXPECT_FALSE(arrangement.FillIdleSystems(2));
    EXPECT_FALSE(arrangement.FlushPendingPages());
    // The empty optional is the third answer, for a failed write; false and true both mean that
    // the call went through.
    EXPECT_EQ(arrangement.CloseRackingPass(true), std::nullopt);
}

TEST_F(YarnArrangementTest, FillIdleSystemsFillsAroundTheBusyOnes) {
    struct Case {
        int busy;  // bit k - 1: system k holds line 9
        // Line of systems 1..3 in the request after the call, 0 none.
        std::array<int, 3> after;
    };
    // Systems filled before the page write go out with it.
    const Case cases[] = {
        {0b000, {0, 0, 0}}, {0b001, {4, 0, 0}}, {0b011, {4, 4, 0}},
        {0b010, {4, 4, 4}}, {0b111, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busy);
        cnt.clear();
        cntDevice.seek(0);
        NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
        for (int system = 1; system <= 3; ++system) {
            // Bit 0 stands for system 1, so 0b011 makes systems 1 and 2 busy and leaves 3 idle.
            if ((c.busy >> (system - 1)) & 1) {
                OccupyLines(system, 9);
            }
        }
        ASSERT_TRUE(arrangement.FillIdleSystems(4));
        EXPECT_EQ(PagesWritten(), 1);
        for (int system = 1; system <= 3; ++system) {
            EXPECT_EQ(System(system).frontLine, c.after[static_cast<std::size_t>(system - 1)]);
        }
        // The mark belongs to the request that is pending after the write: it is set if filler
        // lines were placed there, and stays 0 when all fillers left with the page.
        EXPECT_EQ(state.rowRequest.fillerPassMark, c.busy == 0 ? 0 : 1);
    }
}

TEST_F(YarnArrangementTest, FillIdleSystemsReadsLineZeroAsOne) {
    OccupyLines(1, 9);
    // With system 1 busy, the filler for it lands in the new request after the page write, where
    // the substituted line number 1 can be read back.
    ASSERT_TRUE(arrangement.FillIdleSystems(0));
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).shownRow, ArrangedRow - Hidden);
}

TEST_F(YarnArrangementTest, ClosingPassesWritesWhatIsPending) {
    struct Case {
        std::uint8_t rack;
        int busySystem;  // holds line 2, 0 none
        std::uint8_t systemOneState;
        bool check;
        int closePages;
        std::optional<bool> closeAnswer;
        int flushPages;
    };
    // Closing and flushing differ in what counts as pending. A rack value alone, or a line in
    // system 2, makes both write a page; a line in system 3 alone is written by the flush only. A
    // line in system 1 with state 2 is written by a checked close, which then answers true, but an
    // unchecked close writes nothing.
    const Case cases[] = {
        {0, 0, 0, true, 0, false, 0}, {5, 0, 0, true, 1, false, 1},  {0, 2, 0, true, 1, false, 1},
        {0, 1, 2, true, 1, true, 1},  {0, 1, 2, false, 0, false, 1}, {0, 3, 0, true, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rack) + " " + std::to_string(c.busySystem));
        const auto prepare = [&] {
            cnt.clear();
            cntDevice.seek(0);
            NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
            state.rowRequest.passRack = c.rack;
            if (c.busySystem != 0) {
                OccupyLines(c.busySystem, 2);
            }
            System(1).backState = c.systemOneState;
        };
        prepare();
        EXPECT_EQ(arrangement.CloseRackingPass(c.check), c.closeAnswer);
        EXPECT_EQ(PagesWritten(), c.closePages);
        // The close may have written the page and emptied the request, so the same pending state
        // is built again for the flush.
        prepare();
        EXPECT_TRUE(arrangement.FlushPendingPages());
        EXPECT_EQ(PagesWritten(), c.flushPages);
    }
}

class LinePairTest : public YarnArrangementTest {
protected:
    // The carriers of a jacquard pass: carrier 3 doubled by carrier 5.
    static constexpr int DoubledCarrier = 5;
    // Packs both numbers into one value, 5 << 4 | 3 = 0x53: the carrier in the low four bits, its
    // doubling carrier in the next four.
    static constexpr int PairCarriers = DoubledCarrier << 4 | Carrier;

    // The base fixture has already stood carrier 3 at 'L'; both carriers must stand on the same
    // side for a pair to be taken at once.
    LinePairTest() { StandDoubled('L'); }

    void StandDoubled(char side) {
        state.carrierSide[DoubledCarrier - 1] = static_cast<std::uint8_t>(side);
    }

    // An empty pending pass on page `page`, no page written yet, with the
    // carrier and its doubling carrier at these sides.
    void StartPass(int page, char carrierSide, char doubledSide) {
        // The page number decides which side is needed, so it is set together with both sides, and
        // the output is emptied so that PagesWritten counts from zero.
        cnt.clear();
        cntDevice.seek(0);
        state.pageNumber = page;
        Stand(carrierSide);
        StandDoubled(doubledSide);
        NextRowRequest(state.rowRequest, ArrangedRow, Hidden);
    }

    // The needle count is taken from the front line alone, so both lines must have the same
    // length. The front goes under lineNumber and the back under the number after it, 7 and 8 by
    // default.
    ArrangeResult Pair(int preferred, const Bytes& front, const Bytes& back, int lineNumber = 7) {
        const YarnArrangement::LinePairFacts facts =
            YarnArrangement::FactsOf(cntfile::EncodePatLine(front), cntfile::EncodePatLine(back),
                                     static_cast<int>(front.size()));
        return arrangement.ArrangeLinePair(preferred, PairCarriers, facts, lineNumber);
    }
};

TEST_F(LinePairTest, EveryCodeOfBothLinesSetsItsMaskInOneSystem) {
    ASSERT_EQ(Pair(1, {1, 4, 11, 0, 1}, {2, 0, 5, 12, 15}), ArrangeResult::Placed);

    EXPECT_EQ(PagesWritten(), 0);
    const auto& one = System(1);
    EXPECT_EQ(one.frontLine, 7);
    EXPECT_EQ(one.backLine, 8);
    // Here the codes alone choose the mask, with no colours involved: on the front 1 knits while 4
    // and 11 are alternatives, on the back 2 and 15 knit while 5 and 12 are alternatives. Code 1
    // stands at needles 0 and 4 but sets a single bit.
    EXPECT_EQ(one.frontKnitMask, 1U << 1);
    EXPECT_EQ(one.frontState, 1);
    EXPECT_EQ(one.frontAltMask, 1U << 4 | 1U << 11);
    EXPECT_EQ(one.frontAltKind, 2);  // of code 11, the last alternative met
    EXPECT_EQ(one.backKnitMask, 1U << 2 | 1U << 15);
    EXPECT_EQ(one.backState, 1);
    EXPECT_EQ(one.backAltMask, 1U << 5 | 1U << 12);
    EXPECT_EQ(one.backAltKind, 2);
    EXPECT_EQ(one.carrierMask, 1U << (Carrier - 1) | 1U << (DoubledCarrier - 1));
    EXPECT_EQ(one.shownRow, ArrangedRow - Hidden);
    // Both carriers travelled once, with the take.
    EXPECT_EQ(state.carrierSide[Carrier - 1], 'R');
    EXPECT_EQ(state.carrierSide[DoubledCarrier - 1], 'R');
    // Needle 0 knits on both beds.
    EXPECT_EQ(state.rowRequest.bothBedsMark, PassMarkSet);
}

TEST_F(LinePairTest, LinesWithoutCodesTakeAFreeSystemWithoutYarn) {
    OccupyLines(1, 1);
    ASSERT_EQ(Pair(1, {0, 0}, {0, 0}), ArrangeResult::Placed);
    // System 1 was preferred but is busy. A pair without codes needs no carrier and simply moves
    // on to the next free system, leaving both carriers where they stood.
    EXPECT_EQ(System(2).frontLine, 7);
    EXPECT_EQ(System(2).backLine, 8);
    EXPECT_EQ(System(2).frontKnitMask, 0);
    EXPECT_EQ(System(2).carrierMask, 0);
    EXPECT_EQ(state.carrierSide[Carrier - 1], 'L');
    EXPECT_EQ(state.rowRequest.bothBedsMark, PassMarkNone);
}

TEST_F(LinePairTest, OnlyThePreferredSystemTakesAPairUnlessSpeedOptimised) {
    struct Case {
        std::string what;
        bool speed;
        int preferred;
        int pages;   // written before the pair found its system
        int system;  // that holds line 7
    };
    // With system 3 busy on page 1, nothing can be taken there. Both carriers stand at 'L', so
    // page 2 fails as well and page 3 takes the pair, which makes two pages written. There the
    // pair lands in its preferred system 2, or in system 1 when speed is optimised, even though 3
    // was preferred.
    const Case cases[] = {
        {"preferred system 2 is free", false, 2, 0, 2},
        // System 3 holds a line, so system 2 is never tried; the next page
        // starts with the carriers on the other side, the one after takes it.
        {"preferred system 2 behind a busy system 3", false, 2, 2, 2},
        {"any system when speed optimised", true, 2, 0, 1},
        {"speed optimised fallback uses system 1", true, 3, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPass(1, 'L', 'L');
        // Set for each case, as the arrangement consults the setting during the call and a value
        // left from the case before would change which systems are tried.
        settings.speedOptimization = c.speed;
        if (c.pages != 0) {
            OccupyLines(3, 1);
        }
        ASSERT_EQ(Pair(c.preferred, {1, 0}, {0, 2}), ArrangeResult::Placed);
        EXPECT_EQ(PagesWritten(), c.pages);
        EXPECT_EQ(System(c.system).frontLine, 7);
        EXPECT_EQ(System(c.system).backKnitMask, 1U << 2);
    }
}

TEST_F(LinePairTest, CarriersOnTwoSidesTravelOneAfterTheOther) {
    // Carrier 3 at the left, its doubling carrier at the right; system 3
    // holds a line, so only the fallback pages can take the pair.
    struct Case {
        std::string what;
        int firstPage;
        ArrangeResult result;
    };
    // Starting on page 2, the fallback pages are 3 and 4, and the pair is placed on 4. Starting on
    // page 1, they are 2 and 3, and the pair ends as a yarn error. Two pages are written either
    // way, so only the result tells the cases apart.
    const Case cases[] = {
        {"first fallback page odd: the pair travels on the even page after it", 2,
         ArrangeResult::Placed},
        {"first fallback page even: neither page takes it", 1, ArrangeResult::YarnError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPass(c.firstPage, 'L', 'R');
        OccupyLines(3, 1);
        EXPECT_EQ(Pair(2, {1}, {0}), c.result);
        EXPECT_EQ(PagesWritten(), 2);
    }
}

TEST_F(LinePairTest, ACrossingPairStaysOutOfAPassWhoseLowerSystemTransfers) {
    struct Case {
        std::string what;
        Bytes back;
        int pages;
    };
    const Case cases[] = {
        {"knitting on both beds at one needle crosses", {2}, 1},
        {"front knitting alone joins the pass", {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pair sent to the next page finds its carriers ready there.
        const char side = c.pages != 0 ? 'R' : 'L';
        StartPass(1, side, side);
        OccupyLines(1, 1);
        // State 2 in system 1 is what keeps a crossing pair out of system 2. Code 1 in front and 2
        // behind at the same needle make such a pair, which goes to page 2; with back code 0 there
        // is no crossing, and the pair joins the pending pass.
        System(1).frontState = 2;
        ASSERT_EQ(Pair(2, {1}, c.back), ArrangeResult::Placed);
        EXPECT_EQ(PagesWritten(), c.pages);
        EXPECT_EQ(System(2).frontLine, 7);
    }
}

}  // namespace
}  // namespace pellok
