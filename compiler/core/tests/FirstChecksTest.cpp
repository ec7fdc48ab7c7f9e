/*
 * Runs single checks and set-up steps of CCompileCore on hand-made patterns. The fixture binds a
 * core to a small pattern; a test edits the pattern, often calls MeasurePattern and CheckEndPoint,
 * and then the check it is after. CompileFailure turns a refusal into an error code with its
 * arguments, code 0 meaning that the check passed. Rows and needles in those arguments count from
 * one, while the pattern calls count from zero. Other tests read the tables and function line
 * values the core holds.
 */
#include "compiler/errors/CompileException.h"
#include "compiler/tests/CoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using compiletest::CompileFailure;
using compiletest::CorePattern;
using compiletest::Failed;
namespace funcline = compile::funcline;

class FirstChecks : public testing::Test {
protected:
    // Eight needles, the end mark in row 3.
    FirstChecks() : pattern(8, 6) {
        pattern.Func(3, 20, 1, 1);
        Bind(false);
    }

    void Bind(bool converted) {
        core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(pattern.set, pattern.machine, pattern.options, converted);
    }

    // Members are destroyed in reverse order, so with the pattern declared first the core goes
    // before the records it is bound to.
    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;
};

// The colour tables made with the actions say of each colour what its
// action does, and each holds colours of either kind.
TEST_F(FirstChecks, BindingMakesTheColourTablesFromTheActions) {
    const compile::CoreState& state = core->State();
    std::array<int, 2> moving{};
    std::array<int, 2> bothBeds{};
    std::array<int, 2> bedMoves{};
    for (std::size_t colour = 0; colour < state.m_ColorActions.size(); ++colour) {
        const compile::tagColorAction& action = state.m_ColorActions[colour];
        EXPECT_EQ(state.m_LoopMovingColours[colour], action.actionKind > 3 ? 1 : 0) << colour;
        EXPECT_EQ(state.m_BothBedColours[colour], compile::KnitsOrTucksBothBeds(action) ? 1 : 0)
            << colour;
        EXPECT_EQ(state.m_BedMoveColours[colour], colour != 0 && action.moveClass != 0 ? 1 : 0)
            << colour;
        EXPECT_EQ(state.m_MoveAmounts[colour], action.moveAmount & 0xFF) << colour;
        // The mask keeps the index inside the two counters even if a table holds a wrong value,
        // since the expectations above do not stop the test.
        ++moving[state.m_LoopMovingColours[colour] & 1];
        ++bothBeds[state.m_BothBedColours[colour] & 1];
        ++bedMoves[state.m_BedMoveColours[colour] & 1];
    }
    for (const std::array<int, 2>& kinds : {moving, bothBeds, bedMoves}) {
        EXPECT_GT(kinds[0], 0);
        EXPECT_GT(kinds[1], 0);
    }
    EXPECT_TRUE(std::ranges::any_of(state.m_MoveAmounts, [](std::uint8_t a) { return a != 0; }));
}

TEST_F(FirstChecks, TheWidthIsMeasuredUpToTheEndMarkAndTheEndRowIncludesIt) {
    // The width reaches to the last needle used up to the end mark: the 4 at index 3 gives 4, and
    // the seven cells of row 5 do not count.
    pattern.Knit(1, {1, 0, 0, 4});
    pattern.Knit(5, {1, 1, 1, 1, 1, 1, 1});  // above the end mark
    EXPECT_EQ(core->MeasurePattern(), 4u);
    EXPECT_EQ(core->State().m_nPlanBytes, 2);
    EXPECT_EQ(core->State().m_nFuncWidth, compile::FuncLineColumns);
    EXPECT_EQ(core->CheckEndPoint(), 4u);

    pattern.Func(5, 20, 1, 1);
    pattern.Func(5, 1, 3, 1);
    Bind(false);
    EXPECT_EQ(core->CheckEndPoint(), 4u) << "a package's own end mark";
    pattern.Func(5, 1, 3, 0);
    Bind(false);
    EXPECT_EQ(CompileFailure([&] { core->CheckEndPoint(); }).first, 35u);
    pattern.Func(5, 20, 1, 0);
    pattern.Func(3, 20, 1, 0);
    Bind(false);
    EXPECT_EQ(CompileFailure([&] { core->CheckEndPoint(); }).first, 31u);
}

TEST_F(FirstChecks, ConflictingTrianglesOnARowAreRefusedAtTheNeedleThatMeetsThem) {
    // Rows 0 and 1 both hold 14, but only row 1 also holds 11. The clash is told at the later of
    // the two colours, index 2 of row 1, so the error names row 2, needle 3.
    pattern.Knit(0, {14});
    pattern.Knit(1, {0, 14, 11});
    pattern.Knit(2, {4, 0, 0, 112});
    core->MeasurePattern();
    core->CheckEndPoint();
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }), (Failed{20, {2, 3}}));
    pattern.Knit(1, {0, 0, 0});
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }), (Failed{20, {3, 4}}));

    const std::vector<std::uint8_t> pass{5, 12};
    // The cells come from the caller and not from the canvas; the current row only supplies the
    // number in the error, so 4 becomes 5.
    core->State().SetCurrentRow(4);
    EXPECT_EQ(CompileFailure([&] { core->CheckRowTriangles(pass); }), (Failed{20, {5, 2}}));
}

TEST_F(FirstChecks, ARowAfterInsertedRowsIsReportedWithoutThem) {
    pattern.Func(0, 1, 7, 1);
    pattern.Func(1, 1, 7, 1);
    // The clash is in the third row, but the two rows before it are marked as inserted, so the
    // error says row 3 - 2 = 1. The needle is not shifted.
    pattern.Knit(2, {11, 4});
    Bind(true);
    core->MeasurePattern();
    core->CheckEndPoint();
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }), (Failed{20, {1, 2}}));
}

TEST_F(FirstChecks, MicroColoursNeedAUwdItemThatHoldsRows) {
    pattern.Knit(1, {1, 130});
    core->MeasurePattern();
    core->CheckEndPoint();
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }), (Failed{22, {2, 2}}));
    pattern.Func(1, 2, 1, 6);
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }).first, 22u)
        << "an item without rows";
    pattern.UwdFlag(6, 4, 130, 1);
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }).first, 0u);
    pattern.Func(1, 2, 1, 64);
    pattern.UwdFlag(64, 0, 130, 1);
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }).first, 22u)
        << "item 64 is beyond 63";
}

TEST_F(FirstChecks, ATriangleClashOnALaterRowIsToldBeforeAMissingUwdItem) {
    // Row 0 lacks its UWD item, yet the clash in row 2 is told first. A missing item may be
    // reported only once no row has a triangle clash.
    pattern.Knit(0, {1, 1, 140});
    pattern.Knit(1, {130});
    pattern.Knit(2, {4, 0, 11});
    core->MeasurePattern();
    core->CheckEndPoint();
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }), (Failed{20, {3, 3}}));
    pattern.Knit(2, {4, 0, 0});
    EXPECT_EQ(CompileFailure([&] { core->CheckTrianglesAndUwdItems(); }), (Failed{22, {1, 3}}))
        << "the first row without its item";
}

TEST(FirstChecksOfALargePattern, TheFirstRowThatBreaksARuleIsToldWhereverItLies) {
    // Large enough to be walked in bands side by side.
    CorePattern pattern(1024, 8192);
    pattern.Func(8191, 20, 1, 1);
    pattern.Knit(0, {1}, 1023);
    pattern.Knit(100, {130}, 7);
    pattern.Knit(5000, {4, 11}, 3);
    pattern.Knit(7000, {5, 12});
    const auto failure = [&] {
        compile::CCompileCore core;
        core.BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core.MeasurePattern();
        core.CheckEndPoint();
        return CompileFailure([&] { core.CheckTrianglesAndUwdItems(); });
    };
    // The lower row wins only within one kind of error: 5000 comes before 7000, and both come
    // before the missing item in row 100.
    EXPECT_EQ(failure(), (Failed{20, {5001, 5}}));
    pattern.Knit(5000, {0, 0}, 3);
    EXPECT_EQ(failure(), (Failed{20, {7001, 2}}));
    pattern.Knit(7000, {0, 0});
    EXPECT_EQ(failure(), (Failed{22, {101, 8}}));
    pattern.Knit(100, {0}, 7);
    // Rows 6000 and 8000 both lack their item, and the lower one must be told even if another band
    // finds its own first.
    pattern.Knit(6000, {131}, 9);
    pattern.Knit(8000, {132});
    EXPECT_EQ(failure(), (Failed{22, {6001, 10}}));
}

TEST_F(FirstChecks, WeaveModePairsAndItemValuesStayInTheirRanges) {
    struct Case {
        std::uint8_t mode1;
        std::uint8_t mode2;
        bool passes;
    };
    // The second value is judged together with the first: 20 passes after 31 but not after 41, and
    // 0 passes after 0 but not after 71.
    for (const Case& c : {Case{31, 20, true}, Case{41, 20, false}, Case{21, 7, false},
                          Case{21, 107, false}, Case{51, 120, false}, Case{61, 119, true},
                          Case{71, 0, false}, Case{0, 0, true}, Case{0, 120, false}}) {
        pattern.Func(2, 14, 1, c.mode1);
        pattern.Func(2, 14, 2, c.mode2);
        core->CheckEndPoint();
        EXPECT_EQ(CompileFailure([&] { core->CheckKnitMode2(); }),
                  (c.passes ? Failed{0, {}} : Failed{15, {3}}))
            << int(c.mode1) << " " << int(c.mode2);
    }

    core->CheckEndPoint();
    pattern.Func(1, 8, 2, 100);
    pattern.Func(2, 17, 7, 1);
    EXPECT_EQ(CompileFailure([&] { core->CheckItemOptions(); }).first, 0u);
    EXPECT_EQ(core->State().m_nCombState, 1);
    pattern.Func(1, 8, 2, 17);
    EXPECT_EQ(CompileFailure([&] { core->CheckItemOptions(); }), (Failed{48, {2, 8}}));
    pattern.Func(1, 8, 2, 0);
    pattern.Func(0, 1, 6, 8);
    EXPECT_EQ(CompileFailure([&] { core->CheckItemOptions(); }), (Failed{48, {1, 1}}));
}

TEST_F(FirstChecks, CrossingPairsBecomeMoveColoursOrNameTheirFirstNeedle) {
    // A result other than 0 leaves the row untouched: 1 for a pair without move colours, 2 for a
    // colour with no partner, 3 for one that meets itself again.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> row;
        bool everySecond;
        int result;
        std::vector<std::uint8_t> resolved;
    };
    for (const Case& c : {
             // The move colour depends on how many needles are crossed: 29 becomes 61 beside one
             // needle, 62 beside two and 67 beside seven. Where 28 and 29 meet, the left one
             // becomes 71 and the right one 61, whichever colour it was.
             Case{.name = "two by two",
            .row = {18, 18, 29, 29},
            .everySecond = false,
            .result = 0,
            .resolved = {208, 208, 62, 62}},
             Case{.name = "one over two",
             .row = {1, 38, 39, 39, 1},
             .everySecond = false,
             .result = 0,
             .resolved = {1, 52, 214, 214, 1}},
             Case{.name = "two pairs",
             .row = {28, 29, 0, 29, 28},
             .everySecond = false,
             .result = 0,
             .resolved = {71, 61, 0, 71, 61}},
             Case{.name = "no partner",
             .row = {0, 18, 18},
             .everySecond = false,
             .result = 2,
             .resolved = {0, 18, 18}},
             Case{.name = "the same colour again",
             .row = {18, 0, 18},
             .everySecond = false,
             .result = 3,
             .resolved = {18, 0, 18}},
             Case{.name = "a pair the table lacks",
             .row = {18, 38},
             .everySecond = false,
             .result = 1,
             .resolved = {18, 38}},
             Case{.name = "seven needles cross",
             .row = {18, 18, 18, 18, 18, 18, 18, 29},
             .everySecond = false,
             .result = 0,
             .resolved = {207, 207, 207, 207, 207, 207, 207, 67}},
             Case{.name = "eight do not",
             .row = {18, 18, 18, 18, 18, 18, 18, 18, 29},
             .everySecond = false,
             .result = 1,
             .resolved = {18, 18, 18, 18, 18, 18, 18, 18, 29}},
             Case{.name = "four at every second needle do not",
             .row = {18, 0, 18, 0, 18, 0, 18, 0, 29},
             .everySecond = true,
             .result = 1,
             .resolved = {18, 0, 18, 0, 18, 0, 18, 0, 29}},
         }) {
        pattern.options[compile::OptionField19] = c.everySecond ? 1 : 0;
        // FindBoneError writes move colours into the row it is given, so it gets a copy.
        std::vector<std::uint8_t> row = c.row;
        EXPECT_EQ(core->FindBoneError(row), c.result) << c.name;
        EXPECT_EQ(row, c.resolved) << c.name;
    }
    pattern.Func(0, 14, 1, 101);
    pattern.Func(0, 14, 2, 113);
    std::vector<std::uint8_t> row{18, 0, 18};
    EXPECT_EQ(core->FindBoneError(row), 0) << "a special-weave row is not checked";
}

TEST_F(FirstChecks, TheYarnTableParksEachYarnOnItsSide) {
    pattern.set.parts[compile::YsySlot].Alloc(32896);
    pattern.set.parts[compile::YsySlot].SetByte(0, 1);
    pattern.set.parts[compile::YsySlot].SetByte(1, 2);
    pattern.options[compile::OptionWaySafeNeedle] = 10;
    pattern.Knit(0, {1, 1, 1, 1, 1});
    // The expected leftmostNeedle of 5 is the width measured here, one past the last needle. Side
    // byte 1 parks yarn 0 left of needle 0, at -11, and side byte 2 parks yarn 1 right of the
    // pattern, at 26.
    core->MeasurePattern();
    core->InitYarnTables();
    const auto& records = core->Yarns().YarnRecords();
    EXPECT_EQ(records[0].parkingPosition, -11);
    EXPECT_EQ(records[1].parkingPosition, 26);
    EXPECT_EQ(records[1].positions, (std::array<std::int32_t, 2>{26, 26}));
    EXPECT_EQ(records[2].parkingPosition, 0);
    EXPECT_EQ(records[2].leftmostNeedle, 5);
}

TEST_F(FirstChecks, AnExpandedRowReadsItsItemsFromTheUwdItemFirst) {
    pattern.Func(2, 15, 1, 4);
    pattern.Func(2, 1, 4, 6);
    pattern.Func(2, 8, 2, 100);
    pattern.UwdValue(3, 1, 15, 1, 9);
    pattern.UwdValue(3, 1, 3, 1, 5);  // value byte 0 of the UWD row
    core->State().SetCurrentRow(2);
    EXPECT_EQ(core->State().GetFuncLine(funcline::kCarrier), 4);
    // From here on reads go to UWD item 3 first and fall back to the canvas for what it lacks: the
    // carrier changes from 4 to 9 while the package key stays 6.
    core->State().SetUwdState(3, 2, 1);
    EXPECT_EQ(core->State().GetFuncLine(funcline::kCarrier), 9);
    EXPECT_EQ(core->State().GetFuncLineAt(funcline::kNarrowingMark, 2), 5);
    EXPECT_EQ(core->State().GetFuncLine(funcline::kPackageKey), 6)
        << "an item without UWD values reads the canvas";
    // The raw read passes over the UWD item and still gives the canvas's 4.
    EXPECT_EQ(core->State().GetFuncLineRaw(funcline::kCarrier, 2), 4);
    EXPECT_EQ(core->State().GetRackingNeedlesAt(2), 0);
}

}  // namespace
