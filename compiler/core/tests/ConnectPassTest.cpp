#include "compiler/tests/KnitRowFixture.h"

#include "compiler/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::Front;

using compiletest::CompileFailure;
using compiletest::DumpPage;
using compiletest::Failed;
using compiletest::KnitRowCore;

constexpr std::uint32_t kConnectPassWidth = 12;
constexpr std::uint32_t kConnectPassRow = 3;  // shown to the user as row 4
constexpr std::uint32_t kLastRow = KnitRowCore::Rows - 1;

// Bytes from text, one digit a needle from needle 0, '.' for 0.
Bytes Digits(std::string_view text) {
    Bytes bytes(kConnectPassWidth, 0);
    for (std::size_t needle = 0; needle < text.size(); ++needle) {
        bytes[needle] = text[needle] == '.' ? 0 : static_cast<std::uint8_t>(text[needle] - '0');
    }
    return bytes;
}

// `bytes` over every needle, 0 past its end.
Bytes OverWidth(Bytes bytes) {
    bytes.resize(kConnectPassWidth, 0);
    return bytes;
}

// A core compiling a row pass at the end of which the connect pass runs.
class ConnectCore : public KnitRowCore {
public:
    explicit ConnectCore(int systems = 1, std::uint32_t row = kConnectPassRow,
                         std::uint32_t width = kConnectPassWidth)
        : KnitRowCore(width, systems), flags(width, 0), m_row(row) {
        StartAt(row);
    }

    // The needles of the digits 1 of `front` and `back` hold a loop on that
    // bed, as a knitting system of the page before left them.
    void HoldLoops(std::string_view front, std::string_view back) {
        for (const bool bed : {Front, Back}) {
            Page().SetPatLine(1, bed, Emit(Plan(bed ? front : back)));
            Page().SetSelectWord(1, bed, 1, Bit(1));
            Page().SetActionKind(1, bed, 1);
        }
        Page().SetYarnMask(1, 0b0001);
        core->AssembleRowActions(1);
        StartAt(m_row);
    }
    // The row's values, its split mode among them, as the driver settles
    // them before the row's passes.
    void Prepare() { core->Planner().SetRowWeaveMode(); }

    Bytes BedPlan(const Bytes& nextColours, bool allBoth = false) {
        Bytes plan(flags.size(), 9);
        EXPECT_TRUE(core->Stitching().BuildBedPlan(plan, nextColours, allBoth));
        return plan;
    }
    // The connect pass of `colours` towards the row `nextColours`.
    Failed Connect(const Bytes& colours, const Bytes& nextColours) {
        const Bytes bedPlan = BedPlan(nextColours);
        return CompileFailure(
            [&] { EXPECT_TRUE(core->Stitching().GenerateConnectPass(bedPlan, flags, colours)); });
    }
    // The connect plan the pass appended, as text; empty for none.
    std::string ConnectPlan(std::size_t linesBefore) {
        const auto& lines = core->Pages().PatLines();
        if (lines.size() == linesBefore) {
            return {};
        }
        std::string text;
        for (std::size_t needle = 0; needle < flags.size(); ++needle) {
            const std::uint8_t code = compile::GetNeedleCode(lines.back(), needle);
            text += code == 0 ? '.' : "0123456789abcdef"[code];
        }
        return text;
    }
    std::string Dump() { return DumpPage(Page(), 2); }

    // The loop flags of every needle, as the pass reads and leaves them.
    Bytes flags;

private:
    std::uint32_t m_row;
};

TEST(ConnectPass, TheBedPlanNamesTheBedEachColourKnitsFrom) {
    // Plain, both beds, the kind-12 colour 16, front and back moves (24,
    // 41), the front and back kinds 8 and 9 (60, 80), a paired move (116)
    // and the loop-keeping 199.
    const Bytes colours{0, 1, 2, 3, 16, 24, 41, 60, 80, 116, 199, 7};
    struct Case {
        const char* name;
        bool allBoth = false;
        bool nextRowKnitsNoAmounts = false;
        std::uint32_t row = kConnectPassRow;
        Bytes bedPlan;
    };
    const Case cases[] = {
        {.name = "by bed kind", .bedPlan = {0, 1, 2, 3, 12, 1, 2, 1, 2, 0, 0, 3}},
        {.name = "all on both beds",
         .allBoth = true,
         .bedPlan = {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {.name = "amounts knit nothing next",
         .nextRowKnitsNoAmounts = true,
         .bedPlan = {0, 1, 2, 3, 12, 0, 0, 0, 0, 0, 0, 3}},
        {.name = "last row", .row = kLastRow, .bedPlan = Bytes(kConnectPassWidth, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectCore connect(1, c.row);
        connect.Func(c.row + 1, 3, 1, c.nextRowKnitsNoAmounts ? 1 : 0);
        connect.Prepare();
        EXPECT_EQ(connect.BedPlan(colours, c.allBoth), c.bedPlan);
    }
}

TEST(ConnectPass, LoopsOnTheWrongBedForTheNextRowAreMovedAcross) {
    struct Case {
        const char* name;
        std::string_view frontLoops = {};
        std::string_view backLoops = {};
        std::string_view flagsBefore = {};
        Bytes colours = {};
        Bytes next = {};
        std::string_view flagsAfter = {};
        std::string_view plan = {};  // empty: no PAT line
    };
    const Case cases[] = {
        {.name = "front now, back next",
         .colours = {1},
         .next = {2},
         .flagsAfter = "2",
         .plan = "4..........."},
        {.name = "both now, front next",
         .colours = {0, 3},
         .next = {0, 1},
         .flagsAfter = ".1",
         .plan = ".5.........."},
        {.name = "loops already right",
         .colours = {1, 2, 3},
         .next = {1, 2, 1},
         .flagsAfter = "121",
         .plan = "..5........."},
        {.name = "no colour keeps the loops",
         .frontLoops = "1.1",
         .backLoops = ".11",
         .flagsBefore = "123",
         .next = {2, 2, 2},
         .flagsAfter = "222",
         .plan = "4.4........."},
        {.name = "no loop, no state",
         .flagsBefore = "3",
         .next = {1},
         .flagsAfter = ".",
         .plan = ""},
        {.name = "15, 17 and 249 drop front, back and both loops",
         .frontLoops = "111",
         .backLoops = "111",
         .flagsBefore = "333",
         .colours = {15, 17, 249},
         .next = {1, 2, 3},
         .flagsAfter = "12.",
         .plan = "54.........."},
        {.name = "199 takes the loops the beds hold",
         .frontLoops = "1.1",
         .backLoops = "..1",
         .colours = {199, 199, 199},
         .flagsAfter = "1.3",
         .plan = ""},
        {.name = "16 keeps the loops and is never connected",
         .frontLoops = "1",
         .flagsBefore = "1",
         .colours = {16},
         .next = {16},
         .flagsAfter = "1",
         .plan = ""},
        {.name = "moves land their loops on the target needle",
         // 24 at 5: front stitch, loop to the back 4 needles down; 57 at 2:
         // back loop to the front 7 up; 116 at 4 and 118 at 7: paired
         // moves one needle down; 18 at 0: its own needle; 60 (kind 8): none.
         .colours = {18, 0, 57, 0, 116, 24, 60, 118},
         .flagsAfter = "12.1..2..1..",
         .plan = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectCore connect;
        connect.HoldLoops(c.frontLoops, c.backLoops);
        connect.Prepare();
        connect.flags = Digits(c.flagsBefore);
        const std::size_t lines = connect.core->Pages().PatLines().size();
        ASSERT_EQ(connect.Connect(OverWidth(c.colours), OverWidth(c.next)), Failed{});
        EXPECT_EQ(connect.flags, Digits(c.flagsAfter));
        EXPECT_EQ(connect.ConnectPlan(lines), c.plan);
    }
}

// A row wide enough that long runs of one bed and one loop state are taken
// whole.
TEST(ConnectPass, EveryNeedleOfAWideRowMovesAcross) {
    constexpr std::uint32_t kWide = 150;
    ConnectCore connect(1, kConnectPassRow, kWide);
    connect.Prepare();
    const std::size_t lines = connect.core->Pages().PatLines().size();
    ASSERT_EQ(connect.Connect(Bytes(kWide, 1), Bytes(kWide, 2)), Failed{});
    EXPECT_EQ(connect.flags, Bytes(kWide, 2));
    EXPECT_EQ(connect.ConnectPlan(lines), std::string(kWide, '4'));
}

TEST(ConnectPass, TheConnectPlanGoesOnBothBedsOfOneConnectSystem) {
    ConnectCore connect(2);
    connect.Prepare();
    Bytes colours(kConnectPassWidth, 0);
    Bytes next(kConnectPassWidth, 0);
    colours[1] = 1;
    next[1] = 2;
    colours[4] = 3;
    next[4] = 1;
    ASSERT_EQ(connect.Connect(colours, next), Failed{});
    const auto line = static_cast<std::uint16_t>(connect.core->Pages().PatLines().size());
    const compile::tagCntDataPage& page = connect.Page();
    EXPECT_EQ(page.GetPatLine(1, Front), line) << connect.Dump();
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(4)) << connect.Dump();
    EXPECT_EQ(page.GetSelectWord(1, Back, 1), Bit(5)) << connect.Dump();
    EXPECT_EQ(page.GetSystemAuxB(1), 1);
    EXPECT_EQ(page.GetPatLine(2, Front), 0);
}

TEST(ConnectPass, AMoveOffThePatternStopsTheCompileAndKeepsTheLoopState) {
    ConnectCore connect;
    connect.HoldLoops("1", "");
    connect.Prepare();
    connect.flags = Digits("1");
    Bytes colours(kConnectPassWidth, 0);
    colours[3] = 27;  // a front stitch moving its loop 7 needles down
    const Bytes next(kConnectPassWidth, 2);
    const std::size_t lines = connect.core->Pages().PatLines().size();
    EXPECT_EQ(connect.Connect(colours, next), (Failed{38, {int{kConnectPassRow} + 1, 4}}));
    EXPECT_EQ(connect.flags, Digits("1"));
    EXPECT_EQ(connect.core->Pages().PatLines().size(), lines);
}

TEST(ConnectPass, OnTheLastRowOnlyTheLoopStateMoves) {
    ConnectCore connect(1, kLastRow);
    connect.Prepare();
    ASSERT_TRUE(connect.core->Planner().GetIsLastRow());
    const std::size_t lines = connect.core->Pages().PatLines().size();
    ASSERT_EQ(connect.Connect(Bytes(kConnectPassWidth, 1), Bytes(kConnectPassWidth, 2)), Failed{});
    EXPECT_EQ(connect.flags, Bytes(kConnectPassWidth, 1));
    EXPECT_EQ(connect.core->Pages().PatLines().size(), lines);
}

TEST(ConnectPass, UnderASplitModeOddNeedlesTakeTheirOwnCodesAndNeighboursSplit) {
    struct Case {
        const char* name;
        Bytes colours;
        Bytes next;
        std::string_view plan;
        bool secondSystem;  // the plan went in two halves
    };
    const Case cases[] = {
        {.name = "neighbours",
         .colours = {1, 1, 2, 2},
         .next = {2, 2, 1, 1},
         .plan = "4d5e........",
         .secondSystem = true},
        {.name = "a gap between them",
         .colours = {1, 0, 2, 0, 0, 2},
         .next = {2, 0, 1, 0, 0, 1},
         .plan = "4.5..e......",
         .secondSystem = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectCore connect(2);
        connect.Func(kConnectPassRow, 22, 1, 1);
        connect.Prepare();
        const std::size_t lines = connect.core->Pages().PatLines().size();
        ASSERT_EQ(connect.Connect(OverWidth(c.colours), OverWidth(c.next)), Failed{});
        EXPECT_EQ(connect.ConnectPlan(lines), c.plan);
        EXPECT_NE(connect.Page().GetPatLine(1, Front), 0) << connect.Dump();
        EXPECT_EQ(connect.Page().GetPatLine(2, Front) != 0, c.secondSystem) << connect.Dump();
    }
}

}  // namespace
