/*
 * Drives the planner through the start of a row and checks what it takes from the row's function
 * lines: the weave mode, the yarns, the flags, and whether the open page must be emitted first.
 * RowCore joins a small pattern to a core bound to it. A test writes function values, pass colours
 * or page lines, then calls Prepare, which hands back the failure as a code with its arguments, or
 * reaches a planner step directly. Planner and pages keep state between calls on one RowCore, so
 * the order of steps within a test matters.
 */
#include "compiler/core/RowKinds.h"
#include "compiler/tests/CoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace {

using compile::tagCntDataPage;
using compile::tagIntarsiaTick;
using compile::tagYarnArrayEntry;
using compile::CntWord::AllSystemsRowMark;
using compile::CntWord::FollowUpCode;
using compiletest::CompileFailure;
using compiletest::CorePattern;
using compiletest::Failed;

constexpr std::uint32_t kRowPreparationWidth = 10;
// Rows 0 to 4 lie under the end mark; row 5 above it is never compiled.
constexpr std::uint32_t kRowPreparationEndRow = 5;
constexpr std::uint32_t kRowPreparationRow = 2;  // shown to the user as row 3
// Messages count rows from 1, so this is kRowPreparationRow plus one and has to move with it.
constexpr int kShownRow = 3;

// A core on row kRowPreparationRow of a pattern kRowPreparationWidth needles wide, at the start of
// a page, with a pass of no colours.
class RowCore {
public:
    // The pattern has six rows, 0 to 5, with the end mark on row 4. The system count is set and
    // the records are bound before the pattern is measured. Function values that a test writes
    // later still count, because Prepare reads them from the same pattern.
    explicit RowCore(int systems = 1) : pattern(kRowPreparationWidth, kRowPreparationEndRow + 1) {
        pattern.Knit(0, std::vector<std::uint8_t>(kRowPreparationWidth, 1));
        pattern.Func(kRowPreparationEndRow - 1, 20, 1, 1);
        pattern.machine.knittingSystems = static_cast<std::uint32_t>(systems);
        core.BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core.MeasurePattern();
        core.CheckEndPoint();
        At(kRowPreparationRow);
    }

    // Starts a new page and a pass of ten zeros but leaves the planner's flags alone, so the
    // last-row flag survives a move back to an earlier row.
    void At(std::uint32_t row) {
        core.State().SetCurrentRow(row);
        core.Pages().StartNextPage();
        core.Planner().PassColors().assign(kRowPreparationWidth, 0);
    }
    void Func(std::uint32_t line, std::uint32_t item, std::uint8_t value,
              std::uint32_t row = kRowPreparationRow) {
        pattern.Func(row, line, item, value);
    }
    // Replaces only the first colours of the pass; the needles after them keep the 0 that At gave
    // them.
    void Pass(std::initializer_list<std::uint8_t> colours) {
        std::copy(colours.begin(), colours.end(), core.Planner().PassColors().begin());
    }
    // A row that prepares without a failure gives code 0 and no arguments, which equals the
    // Failed{} the tests compare with.
    Failed Prepare() {
        return CompileFailure([&] { core.Planner().SetRowWeaveMode(); });
    }
    // Tests ask for the page again after each step, because preparing a row can emit the open page
    // and start another.
    tagCntDataPage& Page() { return core.Pages().CurPage(); }
    const compile::CntPageList& Pages() const { return core.Pages().Emitted(); }

    CorePattern pattern;
    compile::CCompileCore core;
};

// Code `code` naming the current row, and `value` when it is given.
Failed RowPreparationRowError(std::uint32_t code, std::optional<int> value = std::nullopt) {
    // The row comes first and the value second, so code 17 with colour 9 expects the arguments 3
    // and 9.
    Failed failure;
    failure.first = code;
    failure.second.emplace_back(kShownRow);
    if (value) {
        failure.second.emplace_back(*value);
    }
    return failure;
}

// "Don't support the system" names no row.
Failed SystemError() {
    Failed failure;
    failure.first = 2;
    return failure;
}

TEST(RowPreparation, ColorAndWeaveModeKinds) {
    // Tries each of the 256 byte values, so the lists below are complete: a value that joins or
    // leaves a kind breaks the test.
    const auto members = [](bool (*kind)(std::uint8_t)) {
        std::vector<int> found;
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // not end.
        for (int value = 0; value < 256; ++value) {
            if (kind(static_cast<std::uint8_t>(value))) {
                found.push_back(value);
            }
        }
        return found;
    };
    using List = std::vector<int>;
    EXPECT_EQ(members(compile::IsPairedTransferColor),
              (List{18, 19, 28, 29, 38, 39, 48, 49, 58, 59}));
    EXPECT_EQ(members(compile::IsMarkerColor), (List{243, 253, 254}));
    EXPECT_EQ(members(compile::IsPlainOrSpecialColor), (List{0, 243, 253, 254, 255}));
    EXPECT_EQ(members(compile::IsSpecialStitchColor), (List{15, 17, 249, 250, 251}));
    EXPECT_EQ(members(compile::IsSpecialTransferColor), (List{188, 189, 190}));
    EXPECT_EQ(members(compile::IsColorsWeaveMode), (List{21, 31, 41, 51, 61, 71}));
    EXPECT_EQ(members(compile::IsColorsWeaveModeHigh), (List{121, 131, 141, 151, 161, 171, 172}));
    EXPECT_EQ(members(compile::IsIntarsiaWeaveMode), (List{81}));
    EXPECT_EQ(members(compile::IsVNeckWeaveMode), (List{91}));
}

TEST(RowPreparation, FunctionLine22MarksColour1Or2OfTheRow) {
    struct Case {
        std::uint8_t mark;
        std::vector<std::uint8_t> marked;
    };
    // Mark 1 turns both needles of colour 1 into 60, and mark 2 turns the one of colour 2 into 80.
    // Marks 3 and 0 leave the row as it was.
    const Case cases[] = {
        {.mark = 1, .marked = {60, 2, 3, 60, 0}},
        {.mark = 2, .marked = {1, 80, 3, 1, 0}},
        {.mark = 3, .marked = {1, 2, 3, 1, 0}},
        {.mark = 0, .marked = {1, 2, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        RowCore row;
        row.Func(22, 2, c.mark);
        row.core.Planner().RowColors() = {1, 2, 3, 1, 0};
        // Works on RowColors in place and takes the mark from the current row's function line, so
        // no Prepare is needed before it.
        row.core.Planner().ApplyFuncLine22ColorMarks();
        EXPECT_EQ(row.core.Planner().RowColors(), c.marked) << int{c.mark};
    }
}

TEST(RowPreparation, FunctionLine14DecidesTheWeaveMode) {
    struct Case {
        const char* name;
        int systems = 1;
        std::uint8_t mode = 0;
        std::uint8_t mode2 = 0;
        std::uint8_t fixedSystem = 0;  // function line 15 item 7
        std::uint8_t weaveMode = 0;    // 0: error 15
    };
    // Item 2 picks the variant: 81 with 2 becomes 181, 81 with 3 becomes 182, 91 with 2 becomes
    // 191, and a value outside the range fails. A fixed system that applies goes before that
    // check: system 3 of 4 gives 192 even with item 2 at 9. System 3 on a machine of two is passed
    // over, so item 2 decides again between 91 and 191. Values such as 22 and 100 fall back to
    // mode 1.
    const Case cases[] = {
        {.name = "n colours", .mode = 21, .mode2 = 4, .weaveMode = 21},
        {.name = "n colours", .mode = 71, .weaveMode = 71},
        {.name = "intarsia", .mode = 81, .mode2 = 1, .weaveMode = 81},
        {.name = "intarsia ticks", .mode = 81, .mode2 = 2, .weaveMode = 181},
        {.name = "intarsia ticks 2", .mode = 81, .mode2 = 3, .weaveMode = 182},
        {.name = "intarsia without item 2", .mode = 81, .mode2 = 0},
        {.name = "intarsia item 2 past 3", .mode = 81, .mode2 = 4},
        {.name = "V-neck", .mode = 91, .mode2 = 1, .weaveMode = 91},
        {.name = "V-neck ticks", .mode = 91, .mode2 = 2, .weaveMode = 191},
        {.name = "V-neck item 2 past 2", .mode = 91, .mode2 = 3},
        {.name = "fixed system 3 of 3",
         .systems = 3,
         .mode = 91,
         .mode2 = 1,
         .fixedSystem = 3,
         .weaveMode = 192},
        {.name = "fixed system of 4, any item 2",
         .systems = 4,
         .mode = 91,
         .mode2 = 9,
         .fixedSystem = 3,
         .weaveMode = 192},
        {.name = "fixed system 2 of 2",
         .systems = 2,
         .mode = 91,
         .mode2 = 0,
         .fixedSystem = 2,
         .weaveMode = 192},
        {.name = "fixed system 3 of 2",
         .systems = 2,
         .mode = 91,
         .mode2 = 1,
         .fixedSystem = 3,
         .weaveMode = 91},
        {.name = "fixed system 3 of 2, ticks",
         .systems = 2,
         .mode = 91,
         .mode2 = 2,
         .fixedSystem = 3,
         .weaveMode = 191},
        {.name = "fixed system 1 of 1", .mode = 91, .mode2 = 1, .fixedSystem = 1, .weaveMode = 91},
        {.name = "structure steps", .mode = 101, .mode2 = 7, .weaveMode = 101},
        {.name = "22 is no weave mode", .mode = 22, .mode2 = 1, .weaveMode = 1},
        {.name = "100 is no weave mode", .mode = 100, .weaveMode = 1},
        {.name = "plain", .mode = 0, .weaveMode = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCore row(c.systems);
        row.Func(14, 1, c.mode);
        row.Func(14, 2, c.mode2);
        row.Func(15, 7, c.fixedSystem);
        if (c.weaveMode == 0) {
            EXPECT_EQ(row.Prepare(), RowPreparationRowError(15));
            continue;
        }
        EXPECT_EQ(row.Prepare(), Failed{});
        EXPECT_EQ(row.core.Planner().GetWeaveMode(), c.weaveMode);
        // Item 2 is kept as it was read even where the mode makes no use of it, such as the 7 of
        // the structure steps.
        EXPECT_EQ(row.core.Planner().GetWeaveMode2(), c.mode2);
    }
}

TEST(RowPreparation, OnlyPlainAndStructureRowsReadTheirYarns) {
    struct Case {
        const char* name;
        std::uint8_t mode = 0;
        std::uint8_t mode2 = 0;
        std::uint32_t pairA = 0;
        std::uint32_t pairB = 0;
    };
    const Case cases[] = {
        {.name = "plain", .pairA = 0x030A, .pairB = 0x1100},
        {.name = "structure steps", .mode = 101, .pairA = 0x030A},
        {.name = "n colours", .mode = 31},
        {.name = "intarsia", .mode = 81, .mode2 = 1},
        {.name = "V-neck ticks", .mode = 91, .mode2 = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCore row;
        // The same yarns are set for each case, so a pair of 0 means that the mode did not read
        // them, not that the row lacked them.
        row.Func(14, 1, c.mode);
        row.Func(14, 2, c.mode2);
        row.Func(15, 1, 3);   // yarn 3
        row.Func(16, 1, 12);  // yarn 10
        row.Func(15, 2, 21);  // yarn 17
        row.Pass({1, 1, 2});
        ASSERT_EQ(row.Prepare(), Failed{});
        EXPECT_EQ(row.core.Yarns().GetRowYarnPairA(), c.pairA);
        EXPECT_EQ(row.core.Yarns().GetRowYarnPairB(), c.pairB);
    }
}

TEST(RowPreparation, AColourThatIsNoYarnNamesTheRowAndTheColour) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        std::uint32_t line;
        std::uint32_t item;
        std::uint8_t colour;
        bool read;
    };
    const Case cases[] = {
        {"plain, line 15", 0, 15, 1, 9, true},
        {"plain, line 16 item 2", 0, 16, 2, 40, true},
        {"structure steps, item 1", 101, 16, 1, 19, true},
        {"structure steps leave item 2", 101, 15, 2, 9, false},
        {"n colours read none", 41, 15, 1, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCore row;
        row.Func(14, 1, c.mode);
        row.Func(15, 1, 1);
        row.Func(c.line, c.item, c.colour);
        const Failed failure = row.Prepare();
        if (c.read) {
            EXPECT_EQ(failure, RowPreparationRowError(17, c.colour));
        } else {
            // Colour 9 sits in a place the mode does not read, so it must not raise error 17.
            EXPECT_EQ(failure.first, 0u);
        }
    }
}

TEST(RowPreparation, APassThatNeedsAYarnOnARowWithoutOneFails) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> colours;
        std::uint8_t noStitchForAmounts = 0;
        bool fails = false;
    };
    const Case cases[] = {
        {.name = "no colours", .colours = {}},
        {.name = "only colours without yarn",
         .colours = {16, 15, 17, 249, 250, 251, 188, 189, 190, 0}},
        {.name = "a colour without a stitch", .colours = {0, 100}},
        {.name = "a knit colour", .colours = {0, 0, 1}, .fails = true},
        {.name = "colour 16 beside another colour", .colours = {16, 100}, .fails = true},
        {.name = "a racking colour", .colours = {21}, .fails = true},
        {.name = "a racking colour knits none", .colours = {21}, .noStitchForAmounts = 1},
        {.name = "beside a knit colour",
         .colours = {21, 1},
         .noStitchForAmounts = 1,
         .fails = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCore row;
        row.Func(14, 1, 22);
        row.Func(3, 1, c.noStitchForAmounts);
        // The list must fit the ten needles of the pass; the case of colours without yarn fills it
        // exactly.
        std::copy(c.colours.begin(), c.colours.end(), row.core.Planner().PassColors().begin());
        if (c.fails) {
            EXPECT_EQ(row.Prepare(), RowPreparationRowError(16));
            continue;
        }
        EXPECT_EQ(row.Prepare(), Failed{});
        EXPECT_EQ(row.core.Planner().GetWeaveMode(), 1);
    }
}

TEST(RowPreparation, NextRowsAmountFlagIsNoneOnTheLastRowAndFollowsItsUwdRow) {
    RowCore row;
    row.Func(3, 1, 1, kRowPreparationRow + 1);
    // Without this value the last-row check below would prove nothing, since a planner that
    // wrongly looked past row 4 would also find 0.
    row.Func(3, 1, 1, kRowPreparationEndRow);  // above the end mark
    ASSERT_EQ(row.Prepare(), Failed{});
    EXPECT_EQ(row.core.Planner().GetNoStitchForAmounts(), 0);
    EXPECT_EQ(row.core.Planner().GetNextNoStitchForAmounts(), 1);

    row.At(kRowPreparationEndRow - 1);
    ASSERT_EQ(row.Prepare(), Failed{});
    EXPECT_EQ(row.core.Planner().GetNextNoStitchForAmounts(), 0);

    RowCore uwd;
    uwd.pattern.UwdValue(1, 2, 3, 1, 1);
    uwd.core.State().SetUwdState(1, 4, 1);
    ASSERT_EQ(uwd.Prepare(), Failed{});
    EXPECT_EQ(uwd.core.Planner().GetNoStitchForAmounts(), 0) << "UWD row 1 holds none";
    EXPECT_EQ(uwd.core.Planner().GetNextNoStitchForAmounts(), 1) << "UWD row 2 holds it";
}

TEST(RowPreparation, LastRowFlagStaysOnceReachedAndSplitModeIsRead) {
    RowCore row;
    // These are the values before any row is prepared; a split mode of 1 here is not read from the
    // pattern.
    EXPECT_EQ(row.core.Planner().GetWeaveMode(), 1);
    EXPECT_EQ(row.core.Planner().GetSplitMode(), 1u);
    row.Func(22, 1, 2);
    ASSERT_EQ(row.Prepare(), Failed{});
    EXPECT_FALSE(row.core.Planner().GetIsLastRow());
    EXPECT_EQ(row.core.Planner().GetSplitMode(), 2u);

    row.At(kRowPreparationEndRow - 1);
    ASSERT_EQ(row.Prepare(), Failed{});
    EXPECT_TRUE(row.core.Planner().GetIsLastRow());
    EXPECT_EQ(row.core.Planner().GetSplitMode(), 0u);

    row.At(kRowPreparationRow);
    ASSERT_EQ(row.Prepare(), Failed{});
    // The flag is not worked out again for an earlier row: once row 4 has set it, row 2 reports it
    // too.
    EXPECT_TRUE(row.core.Planner().GetIsLastRow());
}

TEST(RowPreparation, FlushEmitsAFollowUpPassThenAPageWithAFrontLine) {
    struct Case {
        const char* name;
        std::uint16_t followUp = 0;
        int frontSystem = 0;  // the system holding front PAT line 1
        int backSystem = 0;
        std::size_t pages = 0;
    };
    // A back line alone does not count as use, while a front line on either system does. A
    // follow-up code together with a front line still makes one page, not two.
    const Case cases[] = {
        {.name = "empty page"},
        {.name = "back line only", .backSystem = 1},
        {.name = "front line", .frontSystem = 2, .pages = 1},
        {.name = "follow-up pass", .followUp = 5, .pages = 1},
        {.name = "follow-up pass and a front line", .followUp = 5, .frontSystem = 1, .pages = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCore row(2);
        row.Page().SetWord(FollowUpCode, c.followUp);
        if (c.frontSystem != 0) {
            row.Page().SetPatLine(c.frontSystem, true, 1);
        }
        if (c.backSystem != 0) {
            row.Page().SetPatLine(c.backSystem, false, 1);
        }
        row.core.Planner().FlushPageIfUsed();
        EXPECT_EQ(row.Pages().size(), c.pages);
    }
}

TEST(RowPreparation, IntarsiaAndVNeckTickSequencesStartOnAPageOfTheirOwn) {
    for (const std::uint8_t mode2 : {std::uint8_t{1}, std::uint8_t{2}}) {
        SCOPED_TRACE(mode2 == 1 ? "81" : "191");
        // The first pass runs mode 81, the second 91 with item 2 at 2, which becomes 191.
        const std::uint8_t mode = mode2 == 1 ? 81 : 91;
        RowCore row(2);
        row.Func(14, 1, mode);
        row.Func(14, 2, mode2);
        // A front line marks the page as used, so entering the sequence has to emit it. On the odd
        // first page of two systems, the line of system 1 comes out on system 2.
        row.Page().SetPatLine(1, true, 1);
        ASSERT_EQ(row.Prepare(), Failed{});
        ASSERT_EQ(row.Pages().size(), 1u);
        EXPECT_EQ(row.Pages().back().GetPatLine(2, true), 1) << "an odd page reverses its systems";
        EXPECT_EQ(row.Page().GetPatLine(1, true), 0);

        // The page is used again, but the mode is unchanged, so this time it stays open.
        row.Page().SetPatLine(1, true, 1);
        ASSERT_EQ(row.Prepare(), Failed{});
        EXPECT_EQ(row.Pages().size(), 1u) << "the next row of the sequence shares the page";

        // The plain row ends the sequence, so returning to the mode counts as entering it again.
        // The page still holds a line from before, and the count is checked only after both rows.
        row.Func(14, 1, 0);
        ASSERT_EQ(row.Prepare(), Failed{});
        row.Func(14, 1, mode);
        ASSERT_EQ(row.Prepare(), Failed{});
        EXPECT_EQ(row.Pages().size(), 2u) << "after a plain row";
    }
}

TEST(RowPreparation, EnteringVNeckTicksClearsTheRowsTickRecords) {
    constexpr tagIntarsiaTick kUsed{0x5555, 0x5555};
    struct Step {
        const char* name;
        std::uint8_t mode;
        std::uint8_t mode2;
        bool cleared;
    };
    const Step steps[] = {
        {"V-neck", 91, 1, false},
        {"intarsia ticks", 81, 2, false},
        {"entering V-neck ticks", 91, 2, true},
        {"a second V-neck ticks row", 91, 2, false},
    };
    // One core runs through the steps in order, because what counts is the change of mode from one
    // row to the next.
    RowCore row;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Refilled before each step, so the records show what that Prepare alone did. Entering 191
        // from 181 clears them, and a second row in 191 leaves them.
        row.core.Planner().RowTicks.fill(kUsed);
        row.Func(14, 1, step.mode);
        row.Func(14, 2, step.mode2);
        ASSERT_EQ(row.Prepare().first, 0u);
        const tagIntarsiaTick expected = step.cleared ? tagIntarsiaTick{} : kUsed;
        for (const tagIntarsiaTick& tick : row.core.Planner().RowTicks) {
            EXPECT_EQ(tick, expected);
        }
    }
    EXPECT_EQ(row.core.Planner().GetRowTickCount(), 0);
    EXPECT_EQ(row.core.Planner().GetVNeckTickCount(), 0u);
}

// The front PAT lines of systems 1 to 4; the back lines must match them.
std::vector<std::uint16_t> LinesOf(const tagCntDataPage& page) {
    std::vector<std::uint16_t> lines;
    for (int system = 1; system <= 4; ++system) {
        EXPECT_EQ(page.GetPatLine(system, false), page.GetPatLine(system, true)) << system;
        lines.push_back(page.GetPatLine(system, true));
    }
    return lines;
}

TEST(RowPreparation, AllSystemsRowFillsEverySystemAcrossOnePageBoundary) {
    constexpr std::uint16_t kHeld = 7;
    constexpr std::uint16_t kLine = 3;
    struct Case {
        int used;  // systems 1 to `used` already hold line kHeld
        std::vector<std::uint16_t> emitted;
        std::vector<std::uint16_t> open;  // the page left open; none when 0 is emitted
    };
    // The systems still free take the line on the open page, that page is emitted, and systems 1
    // to `used` take it on the next. With two used, systems 3 and 4 come first and 1 and 2 follow,
    // so each system gets the line once. With none used, one page holds it all and the page left
    // open is empty.
    const Case cases[] = {
        {.used = 0, .emitted = {3, 3, 3, 3}, .open = {0, 0, 0, 0}},
        {.used = 2, .emitted = {7, 7, 3, 3}, .open = {3, 3, 0, 0}},
        {.used = 3, .emitted = {7, 7, 7, 3}, .open = {3, 3, 3, 0}},
        {.used = 4, .emitted = {7, 7, 7, 7}, .open = {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        RowCore row(4);
        // This also puts one page in the emitted list, which is why two are expected after the row
        // is placed.
        row.core.EmitPage(false);  // an even page keeps its systems in order
        for (int system = 1; system <= c.used; ++system) {
            row.Page().SetPatLine(system, true, kHeld);
            row.Page().SetPatLine(system, false, kHeld);
        }
        row.core.Planner().PlaceAllSystemsRow(kLine);
        ASSERT_EQ(row.Pages().size(), 2u);
        const tagCntDataPage& emitted = row.Pages().back();
        EXPECT_EQ(LinesOf(emitted), c.emitted);
        // The mark sits on the page where the line reaches its last system: the emitted one when
        // no system was used, otherwise the one left open.
        EXPECT_EQ(emitted.GetWord(AllSystemsRowMark), c.used == 0 ? 1 : 0);
        EXPECT_EQ(LinesOf(row.Page()), c.open);
        EXPECT_EQ(row.Page().GetWord(AllSystemsRowMark), c.used == 0 ? 0 : 1);
        // The row numbers are expected on the systems that held kHeld as well, although the setup
        // gave them only their lines.
        for (int system = 1; system <= 4; ++system) {
            EXPECT_EQ(emitted.GetRowNo(system, true), kRowPreparationRow);
            EXPECT_EQ(emitted.GetSourceRow(system, true), kRowPreparationRow);
        }
    }
}

TEST(RowPreparation, FunctionLine5PutsTheLastLineOnEverySystem) {
    RowCore row(2);
    row.Func(5, 1, 1);
    ASSERT_EQ(row.Prepare(), Failed{});
    ASSERT_EQ(row.Pages().size(), 1u);
    EXPECT_EQ(row.Pages().back().GetPatLine(1, true), 1) << "no PAT line yet counts as line 1";
    EXPECT_EQ(row.Pages().back().GetPatLine(2, false), 1);

    // Four lines make 4 the number of the last one, and each new line has the full length of a
    // plan line.
    row.core.Pages().PatLines().resize(4, compile::PatLine(row.core.State().m_nPlanBytes, 0));
    row.Page().SetPatLine(1, true, 2);
    ASSERT_EQ(row.Prepare(), Failed{});
    ASSERT_EQ(row.Pages().size(), 2u);
    EXPECT_EQ(row.Page().GetPatLine(1, true), 4);
    EXPECT_EQ(row.Page().GetWord(AllSystemsRowMark), 1);

    // Five systems are not supported for this row, and the error carries no row number.
    RowCore unknown(5);
    unknown.Func(5, 1, 1);
    EXPECT_EQ(unknown.Prepare(), SystemError());
}

TEST(RowPreparation, AYarnEntryNamesOnlyASystemOfTheMachine) {
    RowCore row(2);
    tagYarnArrayEntry entry;
    // No entry at all and an entry left at its defaults both mean system 1, so a caller need not
    // check for null first.
    EXPECT_EQ(row.core.Planner().GetYarnEntrySystem(nullptr), 1);
    EXPECT_EQ(row.core.Planner().GetYarnEntrySystem(&entry), 1);
    entry.system = 2;
    EXPECT_EQ(row.core.Planner().GetYarnEntrySystem(&entry), 2);
    // A system above the machine's count is an error and is not lowered to the last system; 3 is
    // the first value past the two here.
    for (const std::uint8_t system : {std::uint8_t{3}, std::uint8_t{5}}) {
        entry.system = system;
        EXPECT_EQ(CompileFailure([&] { row.core.Planner().GetYarnEntrySystem(&entry); }),
                  SystemError())
            << "system " << int{system} << " of a 2-system machine";
    }
}

}  // namespace
