/*
 * Checks the step that inserts extra pages so that yarn carriers travel between their uses, along
 * with the clearance and needle loop calculations. Small builders make jacquard maps and pages,
 * and describe turns each page into a short text, so an expected page sequence reads as a list of
 * strings. One test fixes the shape of a single insertion; the PlaceYarnCarriers tests run whole
 * page lists, where the same shapes turn up between knitting pages. Page 1 is index 0, and odd or
 * even page counts decide how moves are framed.
 */
#include "compiler/convert/stoll/CarrierClearance.h"
#include "compiler/convert/stoll/CarrierMovePages.h"
#include "compiler/convert/stoll/CarrierPlacement.h"
#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/NeedleLoops.h"
#include "compiler/convert/stoll/StollTicks.h"
#include "compiler/tests/StollProgramFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sstream>
#include <string>
#include <vector>

using namespace compile::stoll;
using stolltest::JacquardLine;

namespace {

// A page as "s1 c1 100-200 ..." for each needle-position stretch, the
// start first, "empty" for a page without any, with "move" behind a move
// page.
std::string describe(const tagCntDataPage2& page) {
    std::ostringstream text;
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        if (tick.EndsList()) {
            break;
        }
        // A start tick opens a new stretch and the ticks after it are its stops, so a start at 10
        // and a stop at 5 read "s1 c1 10-5".
        if (tick.Flag() == TickFlag::Start) {
            // The number printed is the carrier's index plus one, not its CarrierNo: carrier 11
            // has index 8 and appears as c9 in the expected texts.
            text << (index == 0 ? "" : " ") << 's' << tick.System() << " c"
                 << tick.CarrierIndex() + 1 << ' ' << tick.Value;
        } else {
            text << '-' << tick.Value;
        }
    }
    if (text.tellp() == 0) {
        text << "empty";
    }
    if (page.MovePageFlag == 1) {
        text << " move";
    }
    return text.str();
}

std::vector<std::string> describe(const std::vector<tagCntDataPage2>& pages) {
    std::vector<std::string> texts;
    for (const tagCntDataPage2& page : pages) {
        texts.push_back(describe(page));
    }
    return texts;
}

// A pass of system 1 whose front bed reads PAT row 1 and selects 'B'.
SystemPass frontPass(std::uint16_t kind, std::uint32_t yarns) {
    return {.PageNo = 1,
            .SystemYarnMask = yarns,
            .Front = {.Kind = kind, .Cam = 0, .Select = 1U << 9, .PatLine = 1},
            .Back = {},
            .Ticks = {}};
}

// Side 1 is the left and side 2 the right.
tagYarnPos carrier(int number, int side, int position, int target) {
    return {.CarrierNo = number, .Position = position, .Side = side, .TargetPosition = target};
}

// A jacquard file of `width` needles whose PAT row k (1 = the last line)
// holds 'B' on needles `first[k-1]` to `last[k-1]` and '.' elsewhere.
JacquardMap mapOf(int width, const std::vector<std::pair<int, int>>& rows) {
    QByteArray text;
    // The rows are written last to first because PAT row 1 is the last line of the file. With
    // three rows, rows[2] goes first with line number 1 and rows[0] ends the file with line number
    // 3.
    for (std::size_t line = rows.size(); line-- > 0;) {
        const auto [first, last] = rows[line];
        QByteArray pattern(width, '.');
        for (int needle = first; needle <= last; ++needle) {
            pattern[needle - 1] = 'B';
        }
        text += JacquardLine(static_cast<int>(rows.size() - line), pattern, pattern);
    }
    const StollJacquardFile file = stolltest::JacquardOf(text);
    return JacquardMap::UnpackJacquardMap(file.BuildPatImage().value());
}

// A page on which carrier `number` knits symbol 'B' (code 9) of PAT row
// `row` on the front bed of system 1, from `from` to `to`.
tagCntDataPage2 knitPage(int number, int row, int from, int to) {
    tagCntDataPage2 page;
    page.SetYarnMask(1, CarrierBitOf(number));
    page.SetActionKind(1, true, 1);
    page.SetSelectWord(1, true, 1, 1U << 9);
    page.SetSystemPatLine(1, static_cast<std::uint16_t>(row));
    AddCarrierStretch(page, 1, number, static_cast<std::uint16_t>(from),
                      static_cast<std::uint16_t>(to));
    page.SetWord(StollWord::Racking, RackingRight);
    return page;
}

// A page whose system 1 reads PAT row `row` and knits nothing.
tagCntDataPage2 rowPage(int row) {
    // Without a yarn mask or stretch such a page reads "empty", but the needles of its row still
    // count when a resting carrier has to keep clear.
    tagCntDataPage2 page;
    page.SetSystemPatLine(1, static_cast<std::uint16_t>(row));
    page.SetWord(StollWord::Racking, RackingRight);
    return page;
}

}  // namespace

// Each carrier takes two pages, one where it stays and one where it travels, in the order
// MoveOrder gives. Two carriers of the same side share a pair, one on each system. A pair for the
// right side fits behind an odd page count, one for the left side behind an even count. Otherwise
// an empty page goes in front and another behind, which makes four pages. Left carriers come first
// even when listed second.
TEST(InsertCarrierMoves, PairsOfPagesInTheDirectionOfTheCarriersSide) {
    struct Case {
        const char* name;
        std::vector<tagYarnPos> moves;
        bool odd;
        MoveOrder order;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {.name = "one carrier at the right after an even count",
         .moves = {carrier(1, 2, 200, 350)},
         .odd = false,
         .order = MoveOrder::StayFirst,
         .pages = {"empty", "s1 c1 200-200 move", "s1 c1 200-350 move", "empty"}},
        {.name = "moving first",
         .moves = {carrier(1, 2, 200, 350)},
         .odd = true,
         .order = MoveOrder::MoveFirst,
         .pages = {"s1 c1 200-350 move", "s1 c1 350-350 move"}},
        {.name = "three of one side",
         .moves = {carrier(1, 1, 10, 5), carrier(2, 1, 20, 6), carrier(11, 1, 30, 7)},
         .odd = false,
         .order = MoveOrder::StayFirst,
         .pages = {"s1 c1 10-10 s2 c2 20-20 move", "s1 c1 10-5 s2 c2 20-6 move", "s1 c9 30-30 move",
                   "s1 c9 30-7 move"}},
        {.name = "left framed after an odd count, right not",
         .moves = {carrier(3, 2, 40, 60), carrier(4, 1, 50, 30)},
         .odd = true,
         .order = MoveOrder::StayFirst,
         .pages = {"empty", "s1 c4 50-50 move", "s1 c4 50-30 move", "empty", "s1 c3 40-40 move",
                   "s1 c3 40-60 move"}},
    };
    for (const Case& c : cases) {
        std::vector<tagCntDataPage2> pages;
        InsertCarrierMoves(pages, c.moves, c.odd, c.order);
        EXPECT_EQ(describe(pages), c.pages) << c.name;
        // An even number of inserted pages keeps the pages behind them on their odd or even
        // places.
        EXPECT_EQ(pages.size() % 2, 0u) << c.name;
    }

    std::vector<tagCntDataPage2> pages;
    InsertCarrierMoves(pages, std::vector{carrier(1, 2, 200, 350), carrier(11, 2, 1, 2)}, false,
                       MoveOrder::StayFirst);
    EXPECT_EQ(pages[1].GetYarnMask(1), CarrierBitOf(1));
    EXPECT_EQ(pages[1].GetYarnMask(2), CarrierBitOf(11));
    EXPECT_EQ(pages[0], tagCntDataPage2{});
}

// The result is a signed distance from the carrier's position, negative to the left. It covers the
// carrier's next start and the rows on the pages before that start, whichever lies further out on
// the carrier's side. From page 2 with the carrier at 100, row 1 reaches 120 and the next start is
// 110, so 120 - 100 = 20 wins over 10.
TEST(CarrierClearance, ReachesTheNextStartOrTheRowsBeforeIt) {
    // PAT rows 1 to 3 reach needles 10..120, 103..103 and 50..60.
    const JacquardMap map = mapOf(130, {{10, 120}, {103, 103}, {50, 60}});
    const std::vector<tagCntDataPage2> pages = {knitPage(1, 3, 50, 100), rowPage(1),
                                                knitPage(1, 2, 110, 115), rowPage(2),
                                                knitPage(1, 3, 103, 103)};
    const CarrierClearance clearance(pages, map);
    EXPECT_EQ(clearance.GetCarrierClearance(2, carrier(1, 2, 100, 0)), 20) << "row 1 reaches 120";
    EXPECT_EQ(clearance.GetCarrierClearance(3, carrier(1, 2, 100, 0)), 10) << "the start itself";
    EXPECT_EQ(clearance.GetCarrierClearance(4, carrier(1, 2, 100, 0)), 3);
    EXPECT_EQ(clearance.GetCarrierClearance(2, carrier(1, 1, 100, 0)), -90) << "leftwards to 10";
    EXPECT_EQ(clearance.GetCarrierClearance(6, carrier(1, 2, 100, 0)), 0) << "no later use";
    EXPECT_EQ(clearance.GetCarrierClearance(1, carrier(2, 2, 100, 0)), 0) << "never used";
}

// Kind 1 knits and kind 2 transfers to the other bed. What knitting does depends on the yarn mask:
// with yarn it makes loops on the needles in range, without yarn it takes them away.
TEST(NeedleLoopModel, LoopsAreMadeDroppedAndHandedAcross) {
    const JacquardMap map = mapOf(1500, {{1, 1500}});
    NeedleLoopModel model(map.Width());
    const std::vector<tagRange> all = {{.CarrierNo = 0, .FirstNeedle = 1, .LastNeedle = 1500}};
    SystemPass knit = frontPass(1, 1);
    model.ApplyPass(knit, all, 0, map);
    EXPECT_TRUE(model.HasLoop(true, 1400)) << "past needle 1000";
    EXPECT_EQ(model.Span().first, 1);
    EXPECT_EQ(model.Span().last, 1500);

    knit.SystemYarnMask = 0;
    model.ApplyPass(knit, std::vector<tagRange>{{.FirstNeedle = 11, .LastNeedle = 1500}}, 0, map);
    EXPECT_EQ(model.Span().last, 10) << "knitting without yarn drops the loops";

    tagCntDataPage2 racked;
    racked.SetWord(StollWord::Racking, RackingRight | RackingQuarter);
    racked.SetWord(StollWord::RackingPitches, 2);
    const SystemPass transfer = frontPass(2, 0);
    model.ApplyPass(transfer, std::vector<tagRange>{{.FirstNeedle = 10, .LastNeedle = 11}},
                    RackingOffsetOf(racked), map);
    EXPECT_FALSE(model.HasLoop(true, 10));
    EXPECT_TRUE(model.HasLoop(false, 12)) << "front 10 to back 12";
    EXPECT_FALSE(model.HasLoop(false, 13)) << "front 11 held no loop";

    // The 2 pitches are still set: they give 3 with left and quarter racking, and 0 once the
    // quarter bit is gone.
    racked.SetWord(StollWord::Racking, RackingLeft | RackingQuarter);
    EXPECT_EQ(RackingOffsetOf(racked), 3);
    racked.SetWord(StollWord::Racking, RackingLeft);
    EXPECT_EQ(RackingOffsetOf(racked), 0);
}

// Resting at 100, the carrier is 20 needles short of row 1's last needle 120, so it goes out to
// 120 first. That pair follows one page and fits as it is; the way back follows four pages and
// gets an empty page on both sides, making 3 + 2 + 4 = 9 pages. With reach and start both at 103
// nothing is added.
TEST(PlaceYarnCarriers, MovesAnIdleCarrierOutOfTheWayOfTheRows) {
    // The carrier rests at the right at 100 after page 1; page 2's row
    // reaches 120 before page 3 uses it again from 110 (or 103). Out of the
    // way before page 2, it comes back to its start after it.
    struct Case {
        int reach;
        int nextStart;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {.reach = 120,
         .nextStart = 110,
         .pages = {"s1 c1 50-100", "s1 c1 100-100 move", "s1 c1 100-120 move", "empty", "empty",
                   "s1 c1 120-110 move", "s1 c1 110-110 move", "empty", "s1 c1 110-50"}},
        {.reach = 103, .nextStart = 103, .pages = {"s1 c1 50-100", "empty", "s1 c1 103-50"}},
    };
    for (const Case& c : cases) {
        const JacquardMap map = mapOf(130, {{40, c.reach}, {50, 120}});
        std::vector<tagCntDataPage2> pages = {knitPage(1, 2, 50, 100), rowPage(1),
                                              knitPage(1, 2, c.nextStart, 50)};
        // YarnInDword marks the carriers a page brings in, with value 1 for carrier 1 and 2 for
        // carrier 2.
        pages[0].SetDword(StollWord::YarnInDword, 1);
        PlaceYarnCarriers(pages, map, StollDiagnostics{});
        EXPECT_EQ(describe(pages), c.pages) << c.reach;
    }
}

// Row 1 begins at needle 60 and the next start is 60 too, so the carrier can come in from 10
// before page 3. It travels first and stays second, and behind two pages the left pair needs no
// empty pages.
TEST(PlaceYarnCarriers, BringsAnIdleCarrierTowardsItsNextUseAfterThePage) {
    const JacquardMap map = mapOf(130, {{60, 100}, {50, 120}});
    // Page 2 (to the left) leaves carrier 1 at 10; page 4 starts it at 60.
    std::vector<tagCntDataPage2> pages = {rowPage(1), knitPage(1, 2, 50, 10), rowPage(1),
                                          knitPage(1, 2, 60, 90)};
    pages[1].SetDword(StollWord::YarnInDword, 1);
    PlaceYarnCarriers(pages, map, StollDiagnostics{});
    EXPECT_EQ(describe(pages),
              (std::vector<std::string>{"empty", "s1 c1 50-10", "s1 c1 10-60 move",
                                        "s1 c1 60-60 move", "empty", "s1 c1 60-90"}));
    EXPECT_EQ(pages[2].GetWord(StollWord::Racking), RackingRight) << "from the page before";
}

// Carrier 1 has knitted up to needle 1400 when carrier 2 stops at 1200, so that stop is 200
// needles inside the edge. Page 1 ends on the edge itself and is not logged.
TEST(PlaceYarnCarriers, LogsCarriersThatStopInsideTheFabric) {
    const QString log = QDir(vektest::scratchFolder()).filePath(u"carriers.log"_qs);
    const StollDiagnostics diagnostics{.printLine = {}, .carrierLogPath = log};
    // Carrier 1 knits 1..1400 on page 1; carrier 2 ends on page 3 at 1200.
    const JacquardMap map = mapOf(1500, {{1, 1500}});
    std::vector<tagCntDataPage2> pages = {knitPage(1, 1, 1, 1400), rowPage(1),
                                          knitPage(2, 1, 1100, 1200), rowPage(1),
                                          knitPage(2, 1, 1100, 1400)};
    pages[0].SetDword(StollWord::YarnInDword, 1);
    pages[2].SetDword(StollWord::YarnInDword, 2);
    PlaceYarnCarriers(pages, map, diagnostics);
    EXPECT_EQ(vektest::readFile(log),
              QByteArray(">>Page:3, YarnNo=2, rightside = 1400, YarnUpPos= 1200\n"));
    EXPECT_EQ(pages.size(), 5u) << "a carrier that stopped inside is not moved";
}

TEST(PlaceYarnCarriers, RacksMovePagesAsThePageBeforeThem) {
    const JacquardMap map = mapOf(130, {{1, 130}});
    std::vector<tagCntDataPage2> pages = {knitPage(1, 1, 5, 10), knitPage(1, 1, 100, 90)};
    pages[0].SetDword(StollWord::YarnInDword, 1);
    // knitPage racks to the right, so this left racking can reach the inserted pages only from
    // page 1, not from the page behind them.
    pages[0].SetWord(StollWord::Racking, RackingLeft | RackingQuarter);
    pages[0].SetWord(StollWord::RackingPitches, 2);
    pages[0].SetWord(StollWord::RackingPitches + 1, 7);
    PlaceYarnCarriers(pages, map, StollDiagnostics{});
    ASSERT_EQ(describe(pages), (std::vector<std::string>{"s1 c1 5-10", "s1 c1 10-10 move",
                                                         "s1 c1 10-100 move", "s1 c1 100-90"}));
    for (const std::size_t word :
         {StollWord::Racking, StollWord::RackingPitches, StollWord::RackingPitches + 1}) {
        EXPECT_EQ(pages[2].GetWord(word), pages[0].GetWord(word)) << word;
    }
}

TEST(PlaceYarnCarriers, RefusesCarriersItCannotFollow) {
    const JacquardMap map = mapOf(130, {{1, 130}});
    struct Case {
        const char* name;
        std::vector<tagCntDataPage2> pages;
        const char* reason;
    };
    std::vector<tagCntDataPage2> twoSides = {knitPage(1, 1, 1, 5), knitPage(1, 1, 5, 1)};
    twoSides[0].SetDword(StollWord::YarnInDword, 1);
    twoSides[1].SetDword(StollWord::YarnInDword, 1);
    tagCntDataPage2 noEnd = rowPage(1);
    noEnd.SetYarnMask(2, CarrierBitOf(11));
    const Case cases[] = {
        {"brought in on both sides", twoSides,
         "carrier 1 is brought in on both odd and even pages"},
        {"no end position", {noEnd}, "carrier 11 knits page 1 without a needle where it ends"},
    };
    for (const Case& c : cases) {
        std::vector<tagCntDataPage2> pages = c.pages;
        try {
            PlaceYarnCarriers(pages, map, StollDiagnostics{});
            ADD_FAILURE() << c.name;
        } catch (const StollConversionError& error) {
            EXPECT_EQ(error.Status(), StollStatus::CntNum) << c.name;
            EXPECT_EQ(error.Reason(), QString::fromLatin1(c.reason)) << c.name;
        }
        // The pages must come out of a failed run unchanged, which is why a copy is passed and
        // compared with the original.
        EXPECT_EQ(pages, c.pages) << c.name;
    }
}
