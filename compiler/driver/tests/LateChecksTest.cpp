/*
 * Tests the needle check, the marked-row page list, the warnings, the economy blocks and the page
 * marks, all of which work on a page list that is already built. Start binds the fixture's pattern
 * to a new core and has to run before pages are made. Select gives a page its PAT line and
 * selection; EmitFlaggedPage then sends the current page through EmitPage, while Append puts a
 * page straight on the list. Each test calls the stage it is about and reads the boxes, the
 * failure, the parts of the set or the page flags.
 */
#include "compiler/errors/CompileException.h"
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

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

constexpr std::uint32_t LateChecksWidth = 20;
// Leaves room for the 130 marked rows of the growth test and the end row behind them.
constexpr std::uint32_t LateChecksRows = 140;

// A core over a pattern of `LateChecksWidth` needles whose page list the tests build: pages emitted
// as the driver does, and pages appended as they stand.
class LateChecks : public testing::Test {
protected:
    LateChecks() : pattern(LateChecksWidth, LateChecksRows) {
        // Row 0 is the bottom row and row 4 the top row whose edges the trailing page marks
        // compare.
        pattern.Knit(0, std::vector<std::uint8_t>(LateChecksWidth, 1));
        pattern.Knit(4, std::vector<std::uint8_t>(LateChecksWidth, 1));
        pattern.machine.knittingSystems = 2;
        pattern.set.parts[compile::YsySlot].Alloc(128);
        // Puts the first yarn on side 1 in the document. The tests set YarnSides()[0] to 2 for a
        // yarn that ended elsewhere and back to 1 for one that is home.
        pattern.set.parts[compile::YsySlot].SetByte(0, 1);
        vektest::presenter().clear();
    }

    // Rows 0 to `endRow` compile.
    void Start(bool converted = false, std::uint32_t endRow = 5) {
        pattern.Func(endRow, 20, 1, 1);
        // A new core on each call lets one test run several cases with fresh pages and lines. The
        // pattern, its functions, the machine and the options carry over, so a case has to undo or
        // overwrite what the one before it set there.
        core = std::make_unique<CCompileCore>();
        // Binding comes first because the steps after it work on the bound records.
        core->BindRecords(pattern.set, pattern.machine, pattern.options, converted);
        core->MeasurePattern();
        core->CheckEndPoint();
        core->InitYarnTables();
        core->State().SetCurrentRow(0);
        core->Pages().StartNextPage();
    }

    // A PAT line with code 1 on needles `first` to `last`.
    std::uint16_t AddLine(std::uint32_t first, std::uint32_t last) {
        std::vector<std::uint8_t> line(core->State().m_nPlanBytes, 0);
        for (std::uint32_t needle = first; needle <= last; ++needle) {
            // Two needles share a byte, the even one in the high half. Needles 3 to 5 give 0x01 in
            // byte 1 and 0x11 in byte 2.
            line.at(needle / 2) |= needle % 2 == 0 ? 0x10 : 0x01;
        }
        return AppendPatLine(core->Pages().PatLines(), line);
    }

    // System `system` selects needles `first` to `last` on one bed of
    // `page`, knitting row `row` with `carriers` (none: without yarn).
    void Select(tagCntDataPage& page, int system, bool front, std::uint32_t first,
                std::uint32_t last, std::uint32_t carriers = 0, std::uint16_t row = 0,
                std::uint16_t kind = 1) {
        page.SetPatLine(system, front, AddLine(first, last));
        // Bit 1 selects needle code 1, the code AddLine writes; another bit would select none of
        // the line's needles.
        page.SetSelectWord(system, front, 1, 0x0002);
        page.SetActionKind(system, front, kind);
        // Adds to the mask, so that selecting the second bed of a system keeps the carriers given
        // with the first.
        page.SetYarnMask(system, page.GetYarnMask(system) | carriers);
        page.SetRowNo(system, row, true);
    }

    // A page that knits with `carriers` emitted as the driver does; it
    // carries the system marks that make the page marks apply.
    void EmitFlaggedPage(std::uint32_t carriers) {
        Select(core->Pages().CurPage(), 1, Front, 0, LateChecksWidth - 1, carriers);
        pattern.Func(0, 17, 1, 1);
        core->Pages().ArmRowSystemMarks();
        core->EmitPage(false);
    }

    // Bypasses EmitPage, and the zeros leave the page without package group and step.
    void Append(const tagCntDataPage& page) {
        core->Pages().CheckPackageRockingNeedle(page, 0, 0, 0);
    }
    // An initialised page on which no system works; tests also use it as an idle page.
    tagCntDataPage Fresh() const {
        tagCntDataPage page;
        compile::PageList::InitPage(page);
        return page;
    }
    // Counts from 0, whereas the page numbers in the marked-row list and the economy records count
    // from 1.
    const tagCntDataPage& Page(std::size_t index) const {
        return core->Pages().Emitted().at(index);
    }
    std::size_t Pages() const { return core->Pages().Emitted().size(); }

    CorePattern pattern;
    std::unique_ptr<CCompileCore> core;
};

// --- Needle check ---------------------------------------------------------------

struct NeedleCase {
    const char* name;
    std::uint16_t rackingWord;  // direction
    std::uint16_t amount;
    std::uint16_t rackingMode;
    // Action kind for both beds: in these cases 1 is knitting and 2 a transfer.
    std::uint16_t kind;
    std::uint16_t transferOption;
    std::uint32_t front;  // the one needle each bed selects
    std::uint32_t back;
    // Error number and its arguments; {0, {}} stands for no failure.
    Failed expected;
};

TEST_F(LateChecks, NeedleCheckFindsFacingSelections) {
    // Racking by 2 to the right makes front needle 3 face back needle 5, and to the left front
    // needle 7 does. Knitting failures name row and front needle counted from 1, so row 3 and
    // needle 3 give {4, 4}; a transfer failure names the row alone. Facing transfers pass once the
    // transfer option is set, and facing knitting passes in racking mode 0.
    const std::vector<NeedleCase> cases{
        {"unracked", 0x80, 0, 1, 1, 0, 5, 5, {6, {4, 6}}},
        {"racked right", 0x80, 2, 1, 1, 0, 3, 5, {6, {4, 4}}},
        {"racked left", 0xC0, 2, 1, 1, 0, 7, 5, {6, {4, 8}}},
        {"apart", 0x80, 2, 1, 1, 0, 5, 5, {0, {}}},
        {"transfer", 0x80, 0, 0, 2, 0, 9, 9, {52, {4}}},
        {"transfer of option", 0x80, 0, 0, 2, 1, 9, 9, {0, {}}},
        {"knitting unracked mode", 0x80, 0, 0, 1, 0, 9, 9, {0, {}}},
    };
    for (const NeedleCase& c : cases) {
        Start();
        tagCntDataPage page = Fresh();
        Select(page, 2, Front, c.front, c.front, 0, 3, c.kind);
        Select(page, 2, Back, c.back, c.back, 0, 3, c.kind);
        page.SetWord(CntWord::Racking, c.rackingWord);
        page.SetWord(CntWord::RackingAmount, c.amount);
        page.SetWord(CntWord::RackingMode, c.rackingMode);
        page.SetWord(CntWord::TransferFlag, c.transferOption);
        Append(page);
        // The check passes over the last page, so without this idle page the page under test would
        // not be looked at.
        Append(Fresh());
        EXPECT_EQ(CompileFailure([&] { core->CheckNeedles(); }), c.expected) << c.name;
    }
}

TEST_F(LateChecks, NeedleCheckPassesOverTheLastPage) {
    Start();
    // The same clash as the "unracked" case, which fails there because another page follows.
    tagCntDataPage page = Fresh();
    Select(page, 1, Front, 5, 5);
    Select(page, 1, Back, 5, 5);
    page.SetWord(CntWord::RackingMode, 1);
    Append(page);
    EXPECT_EQ(CompileFailure([&] { core->CheckNeedles(); }).first, 0u);
}

// --- Marked-row page list ---------------------------------------------------------

// Entry `k` of the list; -1 when the part holds none.
int EntryOf(const compile::tagDataBufferInfo& part, std::uint32_t k) {
    // Entries are two bytes, low byte first: 0x04 0x01 reads as 260.
    const std::span<const std::uint8_t> bytes = part.GetRowPtr(k);
    return bytes.size() == 2 ? bytes[0] | bytes[1] << 8 : -1;
}

TEST_F(LateChecks, MarkedRowsListTheirPagesOnce) {
    // Row 1 is inserted by the conversion, so rows 2 and 3 are user rows 1
    // and 2; both are knitted on page 2, user row 3 (row 4) on page 3.
    pattern.Func(1, 1, 7, 1);
    for (const std::uint32_t row : {2u, 3u, 4u}) {
        pattern.Func(row, 19, 2, 1);
    }
    // Passing true makes the core leave the inserted row out when it counts user rows; the pages
    // below carry user rows from 0.
    Start(true);
    for (const auto& rows : std::vector<std::vector<std::uint16_t>>{{0}, {1, 2}, {3}}) {
        tagCntDataPage page = Fresh();
        int system = 1;
        for (const std::uint16_t row : rows) {
            // Rows that share a page go to systems 1 and 2, so page 2 knits two marked rows and
            // must still be listed once.
            Select(page, system++, Front, 0, 3, 1, row);
        }
        Append(page);
    }
    core->ListMarkedRowPages();
    const compile::tagDataBufferInfo& part = pattern.set.parts[compile::MarkedRowPagesSlot];
    ASSERT_EQ(part.width, 2u);
    ASSERT_EQ(part.height, 128u);
    EXPECT_EQ(EntryOf(part, 0), 2);
    EXPECT_EQ(EntryOf(part, 1), 3);
    // Entries after the last listed page are 0, which is no page number.
    EXPECT_EQ(EntryOf(part, 2), 0);
}

TEST_F(LateChecks, MarkedRowListGrowsBy128Entries) {
    constexpr std::uint16_t MarkedRows = 130;
    for (std::uint32_t row = 0; row < MarkedRows; ++row) {
        pattern.Func(row, 19, 2, 1);
    }
    // The end row lies behind the marked rows 0 to 129.
    Start(false, MarkedRows);
    for (std::uint16_t row = 0; row < MarkedRows; ++row) {
        tagCntDataPage page = Fresh();
        Select(page, 1, Front, 0, 3, 1, row);
        Append(page);
    }
    core->ListMarkedRowPages();
    const compile::tagDataBufferInfo& part = pattern.set.parts[compile::MarkedRowPagesSlot];
    ASSERT_EQ(part.height, 256u);
    // Row n is alone on page n + 1, so entry 127 closes the first block with 128, entries 128 and
    // 129 lie in the second block, and entry 130 is its first unused one.
    for (const std::uint32_t entry : {0u, 127u, 128u, 129u, 130u}) {
        EXPECT_EQ(EntryOf(part, entry), entry < MarkedRows ? static_cast<int>(entry + 1) : 0)
            << entry;
    }
}

TEST_F(LateChecks, MarkedRowsWithoutAPageListNothing) {
    // Row 2 is marked, but the one page knits row 0; with nothing to list, the part is not even
    // allocated.
    pattern.Func(2, 19, 2, 1);
    Start();
    tagCntDataPage page = Fresh();
    Select(page, 1, Front, 0, 3, 1, 0);
    Append(page);
    core->ListMarkedRowPages();
    EXPECT_TRUE(pattern.set.parts[compile::MarkedRowPagesSlot].IsEmpty());
}

// --- Warnings -----------------------------------------------------------------------

TEST_F(LateChecks, YarnResetWarningNamesTheFirstEightCarriers) {
    Start();
    core->WarnYarnsNotReset();
    EXPECT_TRUE(vektest::boxTexts().empty()) << "every yarn where the document put it";

    // Yarns 1, 3 and 10 are now off their places. The text names carriers from 1 and stops at the
    // eighth, so yarn 10 raises the warning without being named.
    core->Yarns().YarnSides()[0] = 2;
    core->Yarns().YarnSides()[2] = 1;
    core->Yarns().YarnSides()[9] = 1;
    core->WarnYarnsNotReset();
    // Yarns 1 and 3 are home again; yarn 10 alone still gives the warning, with an empty list.
    core->Yarns().YarnSides()[0] = 1;
    core->Yarns().YarnSides()[2] = 0;
    core->WarnYarnsNotReset();
    EXPECT_EQ(vektest::boxTexts(), (std::vector<QString>{u"Warning! yarn not reset.1,3"_qs,
                                                         u"Warning! yarn not reset."_qs}));
}

TEST_F(LateChecks, DangerWarningNamesFiveLongHeldLoopsFrontFirst) {
    Start();
    // Every front needle takes a loop, then only back needle 0 knits while
    // the front loops are held over seven more system passes.
    const auto knit = [&](bool front, std::uint32_t last) {
        // The selection goes on the current page and its actions are assembled before EmitPage
        // passes that page on.
        Select(core->Pages().CurPage(), 1, front, 0, last, 1);
        core->Pages().CurPage().SetCamCode(1, front, 1);
        core->AssembleRowActions(1);
        core->EmitPage(false);
    };
    knit(Front, LateChecksWidth - 1);
    for (int pass = 0; pass < 7; ++pass) {
        knit(Back, 0);
    }
    core->WarnDangerNeedles();
    // All twenty front needles hold their loops equally long, but the box stops after five.
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"Danger needle! (1, 1) (2, 1) (3, 1) (4, 1) (5, 1)"_qs}));
    EXPECT_EQ(vektest::presenter().boxes().front().caption, u"hint"_qs);
}

TEST_F(LateChecks, GlovesMachinesGetNeitherYarnNorDangerWarning) {
    pattern.machine.glovesMachine = 1;
    Start();
    // This side gives the yarn warning on other machines, so the silence here comes from the
    // machine kind.
    core->Yarns().YarnSides()[0] = 2;
    core->WarnYarnsNotReset();
    core->WarnDangerNeedles();
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(LateChecks, NipRowWarningNeedsBothFlagPagesCloseTogether) {
    struct Case {
        std::uint16_t secondBitRow;  // 0: no such page
        std::uint16_t firstBitRow;
        std::uint32_t gauge;
        bool warns;
    };
    // The limit grows with the machine's inch value: at 7, pages 70 rows apart warn and 80 apart
    // do not, while at 8 a distance of 80 still warns. With either page left out there is no
    // distance to judge.
    for (const Case& c : {Case{10, 80, 7, true}, Case{10, 90, 7, false}, Case{10, 90, 8, true},
                          Case{0, 90, 8, false}, Case{10, 0, 8, false}}) {
        pattern.options[compile::OptionBrevane] = 1;
        pattern.machine.inch = c.gauge;
        Start();
        // Start does not clear the boxes, so the warning of the case before would be counted
        // again.
        vektest::presenter().clear();
        EmitFlaggedPage(1);
        for (const auto& [row, marks] : {std::pair{c.secondBitRow, 0x02}, {c.firstBitRow, 0x01}}) {
            if (row != 0) {
                tagCntDataPage page = Fresh();
                page.SetWord(CntWord::SystemMarks, static_cast<std::uint16_t>(marks));
                page.SetSourceRow(1, row, true);
                Append(page);
            }
        }
        core->WarnNipRowTooLow();
        EXPECT_EQ(vektest::boxTexts().size(), c.warns ? 1u : 0u)
            << c.secondBitRow << " " << c.firstBitRow;
    }
}

// --- Economy blocks -----------------------------------------------------------------

TEST_F(LateChecks, OpenEconomyBlockClosesOnTheLastPageOrFails) {
    pattern.Func(0, 1, 1, 3);
    Start();
    // Opens the block at row 0, before the first page, so the record starts at page 1.
    core->CheckEconomy1Row();
    EmitFlaggedPage(1);
    EmitFlaggedPage(1);
    core->CloseEconomyBlocks();
    ASSERT_EQ(core->Economy().PrmList().size(), 1u);
    EXPECT_EQ(core->Economy().PrmList()[0],
              (compile::tagPrmData{.StartPage = 1, .EndPage = 2, .Value = 3}));

    // On the new core the block gets one page instead of two and the first yarn ends on side 2, so
    // it cannot close. End row 5 is row 6 counted from 1, and the failure names 7.
    Start();
    core->CheckEconomy1Row();
    EmitFlaggedPage(1);
    core->Yarns().YarnSides()[0] = 2;
    EXPECT_EQ(CompileFailure([&] { core->CloseEconomyBlocks(); }), (Failed{10, {7}}))
        << "named by the row after the last";
}

// --- Page marks ---------------------------------------------------------------------

TEST_F(LateChecks, TrailingNoYarnPagesAreMarkedInAnEvenRun) {
    enum Kind { Empty, NoYarn, Knit, Mixed };
    struct Case {
        const char* name;
        std::vector<Kind> tail;
        std::vector<bool> marked;
    };
    // The first flag is that of the emitted page, which knits with yarn. Two pages without yarn
    // are both marked. Of three, the first is left out if it is idle and the other two are marked;
    // if it selects needles, none is. In "knitting beside", system 2 of the last page has a
    // carrier, so the list does not end on a page without yarn.
    const std::vector<Case> cases{
        {"two", {NoYarn, NoYarn}, {false, true, true}},
        {"three after an empty one", {Empty, NoYarn, NoYarn}, {false, false, true, true}},
        {"three", {NoYarn, NoYarn, NoYarn}, {false, false, false, false}},
        {"one", {Knit, NoYarn}, {false, false, false}},
        {"knitting beside", {NoYarn, NoYarn, Mixed}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Start();
        EmitFlaggedPage(1);
        for (const Kind kind : c.tail) {
            tagCntDataPage page = Fresh();
            if (kind != Empty) {
                Select(page, 1, Front, 0, 9, kind == Knit ? 1u : 0u);
            }
            if (kind == Mixed) {
                Select(page, 2, Front, 0, 9, 1);
            }
            Append(page);
        }
        core->MarkTrailingPages();
        std::vector<bool> marked;
        for (std::size_t i = 0; i < Pages(); ++i) {
            marked.push_back(Page(i).GetFlagBit(1));
        }
        EXPECT_EQ(marked, c.marked) << c.name;
    }
}

TEST_F(LateChecks, TrailingPagesStayUnmarkedWhenTheYarnsEndElsewhere) {
    Start();
    EmitFlaggedPage(1);
    Append(Fresh());
    Append(Fresh());
    // Set after the page is emitted. The next test marks the same two idle pages when the yarn is
    // home.
    core->Yarns().YarnSides()[0] = 2;
    core->MarkTrailingPages();
    EXPECT_FALSE(Page(2).GetFlagBit(1));
}

TEST_F(LateChecks, TrailingPagesNeedTheTopRowToShareAnEdgeWithTheBottomRow) {
    for (const std::uint32_t first : {0u, 2u}) {
        // Clears the whole row first, since the loops of the pass before would otherwise stay. The
        // bottom row covers needles 0 to 19: a top row on 0 to 2 shares its left edge, one on 2 to
        // 4 shares neither.
        pattern.Knit(4, std::vector<std::uint8_t>(LateChecksWidth, 0));
        pattern.Knit(4, {1, 1, 1}, first);  // needles first to first + 2
        Start();
        EmitFlaggedPage(1);
        Append(Fresh());
        Append(Fresh());
        core->MarkTrailingPages();
        EXPECT_EQ(Page(2).GetFlagBit(1), first == 0) << first;
    }
}

TEST_F(LateChecks, CarrierStartPagesMarkTheFirstTwoPagesOfALaterCarrier) {
    Start();
    EmitFlaggedPage(0b01);  // the first carrier in gets no mark
    EmitFlaggedPage(0b10);
    for (int i = 0; i < 2; ++i) {
        // With the emitted page these make three pages in a row for the second carrier, of which
        // the third must stay unmarked.
        tagCntDataPage page = Fresh();
        Select(page, 1, Front, 0, 9, 0b10);
        Append(page);
    }
    core->MarkCarrierStartPages();
    std::vector<bool> marked;
    for (std::size_t i = 0; i < Pages(); ++i) {
        // Carrier starts use flag bit 0, the trailing pages bit 1.
        marked.push_back(Page(i).GetFlagBit(0));
    }
    EXPECT_EQ(marked, (std::vector<bool>{false, true, true, false}));
}

}  // namespace
