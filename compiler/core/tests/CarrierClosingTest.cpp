/*
 * Tests what happens to the yarn carriers once the pages of a part are made: the warning for
 * carriers left in, their taking out with or without added closing pages, and the extension of a
 * carrier's travel back to its starting needle. The fixture sets up a small pattern, Start binds
 * it to a fresh core, and Work and Emit build pages one by one. HandleYarnsLeftOut or
 * MatchYarnCarrierPositions then changes the emitted pages in place, and the tests read back their
 * words, carriers and PAT lines. Carriers must be parked before Start, which copies the yarn table
 * into the core.
 */
#include "compiler/errors/CompileException.h"
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Front;

using compile::CCompileCore;
using compile::tagCntDataPage;
using compiletest::CompileFailure;
using compiletest::CorePattern;
using compiletest::Failed;
namespace CntWord = compile::CntWord;

constexpr std::uint32_t CarrierClosingWidth = 64;
constexpr std::uint8_t LeftSide = 1;
constexpr std::uint8_t RightSide = 2;

using compiletest::DwordSum;

// Two needles share a byte, the even one in the high half: in 0x1F the first needle has code 1 and
// the second code 15. The needle must lie inside the line, as nothing checks it here.
std::uint8_t CodeAt(std::span<const std::uint8_t> line, std::size_t needle) {
    return needle % 2 == 0 ? line[needle / 2] >> 4 : line[needle / 2] & 0x0F;
}

// A core over a pattern `CarrierClosingWidth` needles wide whose pages the tests make as
// the row generators do: each system's PAT line, select word, action kind
// and carriers, its row actions assembled, then the page emitted.
class CarrierClosing : public testing::Test {
protected:
    CarrierClosing() : pattern(CarrierClosingWidth, 4) {
        pattern.Knit(0, std::vector<std::uint8_t>(CarrierClosingWidth, 1));
        pattern.Func(3, 20, 1, 1);  // the end mark
        // One system gives each carrier pages of its own; the test of closing pages on two systems
        // raises this before Start.
        pattern.machine.knittingSystems = 1;
        // As many bytes as InitYarnTables copies, one for each entry of the side table.
        pattern.set.parts[compile::YsySlot].Alloc(128);
    }

    // Carrier n has its side in byte n - 1. A call after Start would not reach the sides that the
    // core has already copied.
    void Park(int carrier, std::uint8_t side) {
        pattern.set.parts[compile::YsySlot].SetByte(static_cast<std::uint32_t>(carrier - 1), side);
    }

    // Replaces the core, so a test can run several cases without pages or lines of the case
    // before. The pattern is measured ahead of InitYarnTables because the parking position on the
    // right depends on the width.
    void Start() {
        core = std::make_unique<CCompileCore>();
        core->BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core->MeasurePattern();
        core->InitYarnTables();
        core->State().SetCurrentRow(0);
        core->Pages().StartNextPage();
    }

    // A PAT line with code 1 on needles `first` to `last`.
    std::uint16_t AddLine(std::uint32_t first, std::uint32_t last) {
        std::vector<std::uint8_t> line(core->State().m_nPlanBytes, 0);
        for (std::uint32_t needle = first; needle <= last; ++needle) {
            // Needles 2 and 3 both fill byte 1, the first adding 0x10 and the second 0x01, hence
            // the OR.
            line[needle / 2] |= needle % 2 == 0 ? 0x10 : 0x01;
        }
        // The number returned counts from 1, so line n is entry n - 1 of PatLines(); 0 on a page
        // stands for no line.
        return AppendPatLine(core->Pages().PatLines(), line);
    }

    // System `system` of the current page works needles `first` to `last`
    // on a bed with `carriers`.
    void Work(int system, std::uint32_t carriers, std::uint32_t first, std::uint32_t last,
              std::uint16_t kind = 1, bool front = Front) {
        // Fills one system of the page that is still open. Two calls with different systems before
        // one Emit put both on the same page. The actions are assembled last, after the line,
        // select word, kind and carriers they are made from are in place.
        tagCntDataPage& page = core->Pages().CurPage();
        page.SetPatLine(system, front, AddLine(first, last));
        page.SetSelectWord(system, front, 1, 0x0002);
        page.SetActionKind(system, front, kind);
        page.SetYarnMask(system, carriers);
        core->AssembleRowActions(system);
    }

    // Emits the current page; with `marks` it carries the system marks of
    // function line 17 item 1 = `marks`.
    void Emit(std::uint8_t marks = 0) {
        // The marks must be armed before the page is emitted. The function line keeps its value
        // afterwards, so a later page without `marks` differs by not being armed again.
        if (marks != 0) {
            pattern.Func(0, 17, 1, marks);
            core->Pages().ArmRowSystemMarks();
        }
        core->EmitPage(false);
    }

    void KnitPage(std::uint32_t carriers, std::uint32_t first, std::uint32_t last,
                  std::uint8_t marks = 0) {
        Work(1, carriers, first, last);
        Emit(marks);
    }

    const tagCntDataPage& Page(std::size_t number) const {
        // Pages are numbered from 1, as in the comments of the tests; at() throws for 0 or for a
        // page not yet emitted.
        return core->Pages().Emitted().at(number - 1);
    }

    // The dwords of an emitted page add up to 0, so a step that changes a page afterwards has to
    // bring its sum back to 0 as well.
    void ExpectEveryPageSummed() const {
        for (const tagCntDataPage& page : core->Pages().Emitted()) {
            EXPECT_EQ(DwordSum(page), 0u);
        }
    }

    // Declared ahead of the core so that it is destroyed after it: the core is bound to the
    // records held here.
    CorePattern pattern;
    std::unique_ptr<CCompileCore> core;
};

TEST_F(CarrierClosing, TheSetPartHeadNamesTheWidthAndReplacesAnEarlierPart) {
    CorePattern wide(300, 2);
    wide.Knit(0, std::vector<std::uint8_t>(300, 1));
    wide.set.parts[compile::SetPartSlot].Alloc(16);
    CCompileCore setCore;
    setCore.BindRecords(wide.set, wide.machine, wide.options, false);
    setCore.MeasurePattern();
    setCore.InitSetPart();

    const compile::tagDataBufferInfo& part = wide.set.parts[compile::SetPartSlot];
    ASSERT_EQ(part.length, 8192u);
    const std::vector<std::uint8_t> head(part.bytes().begin(), part.bytes().begin() + 8);
    // The width 300 is stored low byte first: 44, then 1, as 1 * 256 + 44 = 300.
    EXPECT_EQ(head, (std::vector<std::uint8_t>{19, 1, 0, 300 & 0xFF, 300 >> 8, 1, 0, 0}));
    EXPECT_TRUE(std::all_of(part.bytes().begin() + 8, part.bytes().end(),
                            [](std::uint8_t byte) { return byte == 0; }));
}

TEST_F(CarrierClosing, CarriersLeftInAreNamedByTheirColoursWhenSystemsWereMarked) {
    // The marked run comes first, so the second run still finds the value in the function line and
    // shows that without arming it brings no warning.
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "never marked");
        // The presenter is shared by the runs; without this the second would still see the box of
        // the first.
        vektest::presenter().clear();
        Start();
        // The mask 0b0101 names carriers 1 and 3, the two numbers in the expected text.
        KnitPage(0b0101, 10, 20, marked ? 1 : 0);
        core->HandleYarnsLeftOut();
        if (marked) {
            ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
            EXPECT_EQ(vektest::presenter().boxes()[0].text, u"Warning! yarn out error:1,3"_qs);
        } else {
            EXPECT_TRUE(vektest::presenter().boxes().empty());
        }
        EXPECT_EQ(Page(1).GetDword(CntWord::CarriersOutDword), 0u) << "a warning changes no page";
    }
}

struct TakeOutCase {
    const char* name;
    std::size_t markedPage;  // the page that carries the system marks
    std::uint8_t marks;      // function line 17 item 1 on it
    // The expected mark words of page 3, the last odd page, and below them those of page 2, the
    // last even one.
    std::uint16_t lastWord36, lastWord37;
    std::uint16_t secondWord36, secondWord37;
};

// Odd pages 1 and 3 carry carrier 1, even page 2 carrier 3.
TEST_F(CarrierClosing, Option1TakesCarriersOutOnTheirLastPagesAndMarksTheLastOfEachParity) {
    pattern.options[compile::OptionAutoYarnOut] = 1;
    // In the first case page 2 keeps its own mark 1 and gains 4, which makes 5, and page 3 gets 64
    // and 8. In the second, page 3 already has 64 from its own marks and so gets no 8, while page
    // 2 still gets 4 and 2.
    const TakeOutCase cases[] = {
        {"both parities marked", 2, 1, 64, 8, 1 | 4, 2},
        {"a page marked 64 already counts as the odd mark", 3, 4, 64, 0, 4, 2},
    };
    for (const TakeOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        KnitPage(0b0001, 10, 20, c.markedPage == 1 ? c.marks : 0);
        KnitPage(0b0100, 30, 40, c.markedPage == 2 ? c.marks : 0);
        KnitPage(0b0001, 10, 20, c.markedPage == 3 ? c.marks : 0);
        core->HandleYarnsLeftOut();

        // Carrier 1 works on pages 1 and 3, so it is taken out on page 3 alone; carrier 3 has no
        // page but 2 and leaves there.
        EXPECT_EQ(Page(3).GetDword(CntWord::CarriersOutDword), 0b0001u);
        EXPECT_EQ(Page(2).GetDword(CntWord::CarriersOutDword), 0b0100u);
        EXPECT_EQ(Page(1).GetDword(CntWord::CarriersOutDword), 0u) << "taken out later";
        EXPECT_EQ(Page(3).GetWord(CntWord::SystemMarks), c.lastWord36);
        EXPECT_EQ(Page(3).GetWord(CntWord::SystemMarks2), c.lastWord37);
        EXPECT_EQ(Page(2).GetWord(CntWord::SystemMarks), c.secondWord36);
        EXPECT_EQ(Page(2).GetWord(CntWord::SystemMarks2), c.secondWord37);
        EXPECT_EQ(Page(1).GetWord(CntWord::SystemMarks), 0);
        ExpectEveryPageSummed();
    }
}

// Carrier 1 goes right on page 1 and ends at needle 40, carrier 2 goes left
// on page 2 and ends at 20; carrier 3 knits pages 3 and 4, and page 5
// selects needles without yarn.
TEST_F(CarrierClosing, Option2ClosesTheCarriersThatTheLastKnittingPagesDoNotCarry) {
    pattern.options[compile::OptionAutoYarnOut] = 2;
    Start();
    KnitPage(0b001, 10, 40);
    KnitPage(0b010, 20, 50);
    KnitPage(0b100, 5, 45, 1);
    KnitPage(0b100, 5, 45);
    KnitPage(0, 0, CarrierClosingWidth - 1);
    // Ends the part without adding a page: the five pages above and six closing pages make the
    // eleven counted below.
    core->EmitPage(true);
    const Bytes yarnlessLine = PlainLine(core->Pages().PatLines()[4]);
    core->HandleYarnsLeftOut();

    // Page 4 is even: the carrier that went left comes back first, on pages
    // 5 and 6, then an empty page, carrier 1 on pages 8 and 9, an empty
    // page, and the yarnless page last.
    ASSERT_EQ(core->Pages().Emitted().size(), 11u);
    EXPECT_EQ(core->Pages().PageNo(), 12);
    EXPECT_EQ(Page(4).GetDword(CntWord::CarriersOutDword), 0b100u) << "taken out where it knits";
    // Of the bits read, 1 is set on all six closing pages, 2 on the odd ones, 3 on the empty ones
    // and 5 on those that carry a yarn.
    const auto flags = [&](std::size_t number) {
        const tagCntDataPage& page = Page(number);
        return std::vector<bool>{page.GetFlagBit(1), page.GetFlagBit(2), page.GetFlagBit(3),
                                 page.GetFlagBit(5)};
    };
    EXPECT_EQ(flags(5), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(flags(6), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(flags(7), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(flags(8), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(flags(9), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(flags(10), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Page(11).GetFlagBit(2)) << "the pages behind keep their parity";

    // Entry i belongs to page i + 5. Both pages of a pair have a line of their own, while the
    // empty pages have neither carrier, line nor select word.
    const std::vector<std::uint32_t> carriers{0b010, 0b010, 0, 0b001, 0b001, 0};
    const std::vector<std::uint16_t> lines{5, 6, 0, 7, 8, 0};
    for (std::size_t i = 0; i < carriers.size(); ++i) {
        SCOPED_TRACE(i + 5);
        EXPECT_EQ(Page(i + 5).GetYarnMask(1), carriers[i]);
        EXPECT_EQ(Page(i + 5).GetPatLine(1, Front), lines[i]);
        EXPECT_EQ(Page(i + 5).GetSelectWord(1, Front, 1), carriers[i] != 0 ? 0x8000 : 0);
    }
    const auto& patLines = core->Pages().PatLines();
    // Four lines of the knitting pages, four of the closing pages and the yarnless line at the
    // end.
    ASSERT_EQ(patLines.size(), 9u);
    for (std::size_t needle = 0; needle < CarrierClosingWidth; ++needle) {
        // A closing line holds one code, at the needle where its carrier ended: 20 for carrier 2
        // and 40 for carrier 1.
        EXPECT_EQ(CodeAt(patLines[4], needle), needle == 20 ? 15 : 0) << needle;
        EXPECT_EQ(CodeAt(patLines[6], needle), needle == 40 ? 15 : 0) << needle;
    }
    EXPECT_EQ(patLines[5], patLines[4]);
    EXPECT_EQ(patLines[7], patLines[6]);
    EXPECT_EQ(Page(4).GetPatLine(1, Front), 4) << "lines up to the last knitting page stay";
    EXPECT_EQ(Page(11).GetPatLine(1, Front), 9);
    EXPECT_EQ(PlainLine(patLines[8]), yarnlessLine);

    // A carrier leaves on the second page of its pair. These are also the last even and the last
    // odd page that take a carrier out, so they get the marks 4 and 64.
    EXPECT_EQ(Page(6).GetDword(CntWord::CarriersOutDword), 0b010u);
    EXPECT_EQ(Page(9).GetDword(CntWord::CarriersOutDword), 0b001u);
    EXPECT_EQ(Page(9).GetWord(CntWord::SystemMarks), 64);
    EXPECT_EQ(Page(6).GetWord(CntWord::SystemMarks), 4);
    EXPECT_EQ(Page(11).GetWord(CntWord::LastPage), 1);
    ExpectEveryPageSummed();
}

// On a machine that asks for it, nothing is taken out before the first
// carrier leaves: all three carriers get closing pages, two a page on two
// systems, and the part now ends on the last of them.
TEST_F(CarrierClosing, ClosingPagesUseEverySystemAndEndThePart) {
    pattern.options[compile::OptionAutoYarnOut] = 2;
    pattern.machine.knittingSystems = 2;
    pattern.machine.cntMachineValue8 = 1;
    Start();
    Work(1, 0b001, 10, 20);
    Work(2, 0b010, 30, 40);
    Emit(1);
    Work(1, 0b100, 5, 15);
    Emit();
    core->EmitPage(true);
    core->HandleYarnsLeftOut();

    // Two pages are there already. Carrier 3 ended on the left and gets pages 3 and 4, page 5 is
    // empty, carriers 1 and 2 share pages 6 and 7 from the right, and page 8 is empty.
    ASSERT_EQ(core->Pages().Emitted().size(), 8u);
    EXPECT_EQ(Page(3).GetYarnMask(1), 0b100u);
    EXPECT_EQ(Page(6).GetYarnMask(1), 0b010u) << "from the right: needle 40 first";
    EXPECT_EQ(Page(6).GetYarnMask(2), 0b001u);
    EXPECT_EQ(Page(2).GetDword(CntWord::CarriersOutDword), 0u);
    EXPECT_EQ(Page(4).GetDword(CntWord::CarriersOutDword), 0b100u);
    EXPECT_EQ(Page(7).GetDword(CntWord::CarriersOutDword), 0b011u);
    // The end of the part moves from page 2, the last one knitted, to the last closing page.
    EXPECT_EQ(Page(2).GetWord(CntWord::LastPage), 0);
    EXPECT_EQ(Page(8).GetWord(CntWord::LastPage), 1);
    // Three lines were knitted, two on page 1 and one on page 2; each of the three carriers adds
    // one on both of its closing pages.
    EXPECT_EQ(core->Pages().PatLines().size(), 3u + 6u);
    ExpectEveryPageSummed();
}

TEST_F(CarrierClosing, ClosingPagesStopAtThePageLimit) {
    pattern.options[compile::OptionAutoYarnOut] = 2;
    Start();
    KnitPage(0b001, 10, 40, 1);
    KnitPage(0b010, 20, 50);
    KnitPage(0b010, 20, 50);
    // Carrier 1 needs a pair of pages and two empty ones: one too many.
    while (core->Pages().Emitted().size() < 0xFFFF - 3) {
        core->EmitPage(false);
    }
    const std::size_t lines = core->Pages().PatLines().size();
    EXPECT_EQ(CompileFailure([&] { core->HandleYarnsLeftOut(); }), (Failed{1, {65535}}));
    // The failure must come before anything is added, so the counts of pages and lines stay as
    // they were.
    EXPECT_EQ(core->Pages().Emitted().size(), 0xFFFFu - 3);
    EXPECT_EQ(core->Pages().PatLines().size(), lines);
}

struct TravelCase {
    const char* name;
    std::uint8_t side;
    std::uint32_t firstFrom, firstTo;  // needles of page 1, odd: rightwards
    std::uint32_t lastFrom, lastTo;    // needles of page 2, even: leftwards
    std::size_t extended;              // the page whose travel grows
    bool startMoves;
    std::uint16_t needle;    // its new start or end
    std::uint16_t from, to;  // the needles it now passes
};

TEST_F(CarrierClosing, ACarrierComesBackToTheNeedleItStartedFrom) {
    // The names give the start needle of page 1 and the end needle of page 2. Both have to meet at
    // the one nearer the parking side, 50 for the right and 20 for the left, so the page that has
    // the other needle is extended: from 50 to 20 on the right side, page 2 now ends at 50.
    const TravelCase cases[] = {
        {"right side, 50 to 20", RightSide, 50, 60, 20, 30, 2, false, 50, 20, 50},
        {"right side, 20 to 50", RightSide, 20, 30, 50, 60, 1, true, 50, 20, 50},
        {"left side, 50 to 20", LeftSide, 50, 60, 20, 30, 1, true, 20, 20, 50},
        {"left side, 20 to 50", LeftSide, 20, 30, 50, 60, 2, false, 20, 20, 50},
    };
    for (const TravelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Park(1, c.side);
        Start();
        KnitPage(0b001, c.firstFrom, c.firstTo);
        KnitPage(0b001, c.lastFrom, c.lastTo);
        // Turns page 1 into 2 and 2 into 1: the page that must stay as it is.
        const std::size_t other = 3 - c.extended;
        // Copies, not references, as the matching changes pages and lines in place.
        const tagCntDataPage untouched = Page(other);
        const Bytes before = PlainLine(core->Pages().PatLines()[c.extended - 1]);
        core->MatchYarnCarrierPositions();

        const tagCntDataPage& page = Page(c.extended);
        const compile::tagCarrierPair& record = page.Carrier(1);
        EXPECT_EQ(c.startMoves ? record.startNeedle : record.endNeedle, c.needle);
        const compile::PatLine& after = core->Pages().PatLines()[c.extended - 1];
        for (std::size_t needle = 0; needle < CarrierClosingWidth; ++needle) {
            const std::uint8_t was = CodeAt(before, needle);
            const bool passed = needle >= c.from && needle <= c.to;
            // Needles that knit keep their code and the blank ones on the way get 15. In the first
            // case page 2 knits 20 to 30, so 31 to 50 are filled.
            EXPECT_EQ(CodeAt(after, needle), was == 0 && passed ? 15 : was) << needle;
        }
        EXPECT_EQ(page.GetActionKind(1, Front), 1);
        // The 0x0002 set by Work stays, and the extension adds 0x8000 to it.
        EXPECT_EQ(page.GetSelectWord(1, Front, 1), 0x8002);
        EXPECT_EQ(DwordSum(page), 0u);
        EXPECT_EQ(Page(other), untouched);
    }
}

// The last page places its carriers by needle positions: the end entry of
// carrier 1 follows its new end.
TEST_F(CarrierClosing, AnExtendedEndMovesItsNeedlePosition) {
    pattern.options[compile::OptionCompileFinal] = 1;
    Park(1, RightSide);
    Start();
    KnitPage(0b001, 50, 60);
    // Page 1 is out by now, so this sets the flag on page 2 while it is still open.
    core->Pages().CurPage().SetWord(CntWord::TickFlag, 2);
    KnitPage(0b001, 20, 30);
    const auto ticks = [&] {
        return std::vector<compile::tagIntarsiaTick>{Page(2).GetTick(compile::TickTable::First, 0),
                                                     Page(2).GetTick(compile::TickTable::First, 1)};
    };
    // Page 2 runs leftwards, so it starts at needle 30 and ends at 20; the matching then moves the
    // second entry alone.
    ASSERT_EQ(ticks(), (std::vector<compile::tagIntarsiaTick>{{0xC000, 30}, {0x8000, 20}}));
    core->MatchYarnCarrierPositions();
    EXPECT_EQ(ticks(), (std::vector<compile::tagIntarsiaTick>{{0xC000, 30}, {0x8000, 50}}));
    EXPECT_EQ(DwordSum(Page(2)), 0u);
}

TEST_F(CarrierClosing, CarriersAreNotMatchedOnGlovesMachinesNorAfterMarksOnAMarkingMachine) {
    Park(1, RightSide);
    // The needles are those of the first travel case, where page 2 would be extended to needle 50.
    // Each run sets just one of the two conditions, so each is shown to stop the matching by
    // itself.
    for (const bool gloves : {true, false}) {
        SCOPED_TRACE(gloves ? "gloves" : "marking machine");
        pattern.machine.glovesMachine = gloves ? 1 : 0;
        pattern.machine.cntMarks = gloves ? 0 : 1;
        Start();
        KnitPage(0b001, 50, 60, gloves ? 0 : 1);
        KnitPage(0b001, 20, 30);
        const std::vector<Bytes> lines = PlainLines(core->Pages().PatLines());
        const tagCntDataPage last = Page(2);
        core->MatchYarnCarrierPositions();
        EXPECT_EQ(PlainLines(core->Pages().PatLines()), lines);
        EXPECT_EQ(Page(2), last);
    }
}

// Carrier 1 parks right and goes from needle 50 to 20, so its last page
// must carry it back; there its system transfers on the front bed.
TEST_F(CarrierClosing, TheTravelIsExtendedOnABedThatDoesNotTransfer) {
    Park(1, RightSide);
    for (const bool backKnits : {false, true}) {
        SCOPED_TRACE(backKnits ? "the back bed knits" : "no other bed");
        Start();
        KnitPage(0b001, 50, 60);
        // Kind 2 makes the front bed transfer, so the way back to needle 50 cannot be written into
        // its line.
        Work(1, 0b001, 20, 30, 2);
        if (backKnits) {
            // Added after Work, and without a select word, so the 0x8000 expected below comes from
            // the extension.
            core->Pages().CurPage().SetPatLine(1, Back, AddLine(20, 30));
            core->Pages().CurPage().SetActionKind(1, Back, 3);
        }
        Emit();
        if (!backKnits) {
            EXPECT_EQ(CompileFailure([&] { core->MatchYarnCarrierPositions(); }),
                      (Failed{16, {1}}));
            continue;
        }
        core->MatchYarnCarrierPositions();
        const tagCntDataPage& page = Page(2);
        EXPECT_EQ(page.Carrier(1).endNeedle, 50);
        // The back bed takes over the extension and its kind changes from 3 to 1.
        EXPECT_EQ(page.GetActionKind(1, Back), 1);
        EXPECT_EQ(page.GetSelectWord(1, Back, 1), 0x8000);
        EXPECT_EQ(CodeAt(core->Pages().PatLines()[page.GetPatLine(1, Back) - 1], 50), 15);
        // The transferring bed's own line stays blank at the needle the carrier now reaches.
        EXPECT_EQ(CodeAt(core->Pages().PatLines()[page.GetPatLine(1, Front) - 1], 50), 0);
        EXPECT_EQ(DwordSum(page), 0u);
    }
}

}  // namespace
