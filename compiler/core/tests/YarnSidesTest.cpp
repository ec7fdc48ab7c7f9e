/*
 * Checks the rules that decide whether a page can take a piece of work: cam codes that may not
 * meet, yarns that must stand on the side a page starts from, swaps of one yarn for another, and
 * systems whose work must leave before new work is added. The yarn tests share one table of sides,
 * where a successful toggle moves its yarns, so the steps within a test depend on their order.
 * Refusals are compared as an error code with the row as the user counts it and the needle, yarn
 * or colour at fault. The yarn fixtures need just the compile state, while the cam and pending-row
 * fixtures use a whole core with pages.
 */
#include "compiler/tests/CoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compile::tagCntDataPage;
using compile::tagYarnArrayEntry;
using compiletest::CompileFailure;
using compiletest::Failed;
using compiletest::PageCore;

constexpr std::uint32_t kYarnSidesWidth = 16;
constexpr std::uint32_t kCurrentRow = 2;  // shown to the user as row 3
constexpr std::uint8_t kLeft = 1;
constexpr std::uint8_t kRight = 2;
constexpr std::int32_t kOddPage = 7;
constexpr std::int32_t kEvenPage = 8;

Failed Refusal(std::uint32_t code, int first, int second) {
    return {code, {first, second}};
}

// The cam check of the current page, which the planner asks of a whole core.
class CamConflicts : public testing::Test {
protected:
    CamConflicts() : m_core(kYarnSidesWidth, 2) { core().State().SetCurrentRow(kCurrentRow); }

    compile::CCompileCore& core() { return *m_core.core; }
    tagCntDataPage& page() { return core().Pages().CurPage(); }

private:
    PageCore m_core;
};

// The yarn tables over the compile's state alone.
class YarnSides : public testing::Test {
protected:
    YarnSides() : m_parts(kYarnSidesWidth, 2) { m_parts.state.SetCurrentRow(kCurrentRow); }

    compile::YarnTables& yarns() { return m_parts.yarns; }
    // Returns a reference into the live table, so a test can place a yarn by assignment. Yarn
    // numbers start at one; 0 would wrap to a huge index.
    std::uint8_t& Side(std::uint8_t yarn) { return yarns().YarnSides()[yarn - 1u]; }
    compiletest::CorePattern& pattern() { return m_parts.pattern; }

private:
    compiletest::StageParts m_parts;
};

TEST_F(CamConflicts, CamCodesShareABedOnlyWithinTheirClass) {
    struct Case {
        std::uint16_t held;
        std::uint16_t added;
        bool refused;
    };
    // The table sorts the codes into 1 and 3 (A), 2, 100 and 101 (B), 4, 102 and 103 (C), and 5 on
    // its own. Codes 0, 7 and 200 belong to no class and clash with nothing here, whether they are
    // held or added.
    const std::vector<Case> cases{
        {1, 3, false},   {3, 1, false},   {2, 100, false}, {101, 2, false},  {4, 103, false},
        {102, 4, false}, {5, 5, false},   {1, 2, true},    {3, 4, true},     {1, 5, true},
        {100, 1, true},  {2, 102, true},  {4, 5, true},    {103, 101, true}, {5, 1, true},
        {5, 102, true},  {0, 5, false},   {0, 1, false},   {7, 1, false},    {1, 0, false},
        {1, 7, false},   {5, 200, false},
    };
    for (const Case& c : cases) {
        // The held code is written straight to the page, so it overwrites the one from the case
        // before.
        page().SetCamCode(1, true, c.held);
        EXPECT_EQ(
            CompileFailure([&] { core().Planner().CheckCamConflict(1, true, c.added, 9); }).first,
            c.refused ? 20u : 0u)
            << c.held << " then " << c.added;
    }
}

TEST_F(CamConflicts, CamConflictNamesTheRowAndNeedleFromOne) {
    page().SetCamCode(2, false, 1);
    // Row and needle are zero-based inside: row 2 and needle 9 are reported as 3 and 10.
    EXPECT_EQ(CompileFailure([&] { core().Planner().CheckCamConflict(2, false, 2, 9); }),
              Refusal(20, 3, 10));
    EXPECT_EQ(page().GetCamCode(2, false), 1u) << "the check stores nothing";
}

TEST_F(CamConflicts, CamClassesAAndCExcludeEachOtherAcrossTheBeds) {
    struct Case {
        std::uint16_t other;
        std::uint16_t added;
        bool refused;
    };
    // Across the beds just A and C clash. Code 1 then 2 is refused on a single bed but allowed
    // here, as are two B or C codes such as 100 and 102.
    const std::vector<Case> cases{
        {1, 4, true},  {1, 102, true}, {3, 103, true}, {4, 1, true},  {103, 3, true},
        {2, 4, false}, {5, 1, false},  {4, 5, false},  {1, 2, false}, {100, 102, false},
        {1, 1, false}, {4, 4, false},  {0, 4, false},
    };
    for (const Case& c : cases) {
        for (const bool front : {true, false}) {
            page().SetCamCode(1, !front, c.other);
            // The bed under test must be empty, or the code left by the previous turn would be
            // judged by the stricter rule for a single bed. For 1 and 2 that would give a refusal
            // where none is expected.
            page().ClearCamCode(1, front);
            EXPECT_EQ(CompileFailure([&] {
                          core().Planner().CheckCamConflict(1, front, c.added, 0);
                      }).first,
                      c.refused ? 20u : 0u)
                << c.other << " beside " << c.added;
        }
    }
}

TEST_F(YarnSides, PageParityMovesYarnsFromTheSideItStartsFrom) {
    // An odd page moves a yarn from left to right and an even page from right to left. A yarn that
    // stands on the far side stays put and the call returns false, which is why repeating the same
    // parity fails.
    Side(3) = kLeft;
    EXPECT_FALSE(yarns().ToggleYarnSides(3, 0, kEvenPage));
    EXPECT_EQ(Side(3), kLeft);
    EXPECT_TRUE(yarns().ToggleYarnSides(3, 0, kOddPage));
    EXPECT_EQ(Side(3), kRight);
    EXPECT_FALSE(yarns().ToggleYarnSides(3, 0, kOddPage));
    EXPECT_TRUE(yarns().ToggleYarnSides(0, 3, kEvenPage)) << "the second place alone";
    EXPECT_EQ(Side(3), kLeft);
    // In C++ -3 % 2 is -1, so a parity test that compares the remainder with 1 would take this
    // page for an even one.
    EXPECT_TRUE(yarns().ToggleYarnSides(3, 0, -3)) << "a negative odd parity";
    // Two empty places give false: there is nothing to move.
    EXPECT_FALSE(yarns().ToggleYarnSides(0, 0, kOddPage));
}

TEST_F(YarnSides, APairWithOneYarnOnTheWrongSideMovesNeither) {
    Side(1) = kLeft;
    Side(2) = kRight;
    // Yarn 1 could start but yarn 2 could not. Both must be checked before either side is written,
    // or the pair would be torn apart.
    EXPECT_FALSE(yarns().ToggleYarnSides(1, 2, kOddPage));
    EXPECT_EQ(Side(1), kLeft);
    EXPECT_EQ(Side(2), kRight);
    EXPECT_FALSE(yarns().ToggleYarnSides(1, 5, kOddPage)) << "yarn 5 is not placed";
    EXPECT_EQ(Side(1), kLeft);

    Side(2) = kLeft;
    EXPECT_TRUE(yarns().SetYarnPairAndToggle(1, 2, kOddPage));
    // The first yarn sits in the high byte of a pair and the second in the low byte.
    EXPECT_EQ(yarns().GetCurYarnPair(), 0x0102u);
    EXPECT_EQ(yarns().CurYarnMask(), 0b11u);
    EXPECT_EQ(Side(1), kRight);
    EXPECT_EQ(Side(2), kRight);
}

TEST_F(YarnSides, SelectionTakesTheFirstPairThatCanStart) {
    Side(1) = kLeft;
    Side(2) = kLeft;
    Side(9) = kLeft;
    // The second pair has an empty first place, so yarn 9 travels alone.
    yarns().SetYarnPairs(0x0102, 0x0009);
    EXPECT_TRUE(yarns().SelectYarnPairAndToggle(kOddPage, nullptr));
    EXPECT_EQ(yarns().GetCurYarnPair(), 0x0102u);
    EXPECT_EQ(Side(9), kLeft) << "the second pair stays";

    // Yarn 2 stays on the right from the first selection, so the first pair is now split and the
    // choice falls to yarn 9.
    Side(1) = kLeft;
    EXPECT_TRUE(yarns().SelectYarnPairAndToggle(kOddPage, nullptr));
    EXPECT_EQ(yarns().GetCurYarnPair(), 0x0009u) << "yarn 2 of the first pair is on the right";
    EXPECT_EQ(yarns().CurYarnMask(), 1u << 8);
    EXPECT_EQ(Side(1), kLeft);
    EXPECT_EQ(Side(9), kRight);

    // Yarns 2 and 9 are both on the right, so neither pair can start. The failed call must leave
    // the current pair as it was.
    EXPECT_FALSE(yarns().SelectYarnPairAndToggle(kOddPage, nullptr));
    EXPECT_EQ(yarns().GetCurYarnPair(), 0x0009u) << "the second pair is kept";

    yarns().SwapYarnPairs();
    EXPECT_EQ(yarns().GetYarnPairA(), 0x0009u);
    EXPECT_EQ(yarns().GetYarnPairB(), 0x0102u);
}

TEST_F(YarnSides, SelectionByYarnArrayEntryTakesItsYarnAlone) {
    Side(4) = kRight;
    yarns().SetYarnPairs(0x0102, 0);
    // The entry goes before the stored pairs. Its second yarn 5 is not placed and would block the
    // move if it were counted.
    const tagYarnArrayEntry entry{.system = 1, .colour = 4, .yarn = 4, .secondYarn = 5};
    EXPECT_TRUE(yarns().SelectYarnPairAndToggle(kEvenPage, &entry));
    EXPECT_EQ(yarns().GetCurYarnPair(), 4u);
    EXPECT_EQ(Side(4), kLeft);
    EXPECT_FALSE(yarns().SelectYarnPairAndToggle(kEvenPage, &entry));
}

// 32 is the highest yarn number. Larger ones have to be refused before they serve as a table index
// or a shift count, since shifting a 32-bit mask by 32 or more is undefined in C++.
TEST_F(YarnSides, YarnsAbove32StopBeforeTheyIndexSidesOrMasks) {
    for (const std::uint8_t yarn : std::vector<std::uint8_t>{33, 128, 255}) {
        EXPECT_EQ(CompileFailure([&] { yarns().ToggleYarnSides(yarn, 0, kOddPage); }),
                  Refusal(17, 3, yarn));
        EXPECT_EQ(CompileFailure([&] { yarns().AreYarnsOnSide(0, yarn, kOddPage); }),
                  Refusal(17, 3, yarn));
        EXPECT_EQ(CompileFailure([&] { yarns().AreYarnSidesDifferent(0, yarn); }).first, 17u);
        EXPECT_EQ(CompileFailure([&] { yarns().GetYarnCarrierIndex(yarn); }), Refusal(17, 3, yarn));
        EXPECT_EQ(CompileFailure([&] { yarns().SetYarnPairAndToggle(0, yarn, kOddPage); }).first,
                  17u);
        // The failed call before this one has already stored its pair, so building the mask meets
        // the same yarn number and fails too.
        EXPECT_EQ(CompileFailure([&] { yarns().CurYarnMask(); }).first, 17u);
    }
}

TEST_F(YarnSides, SideTestsOfYarnsAndPairs) {
    EXPECT_TRUE(yarns().AreYarnsOnSide(0, 0, kOddPage));
    EXPECT_FALSE(yarns().AreYarnsOnSide(6, 0, kOddPage)) << "not placed";
    EXPECT_FALSE(yarns().AreYarnsOnSide(6, 0, kEvenPage));
    Side(6) = kRight;
    EXPECT_TRUE(yarns().AreYarnsOnSide(6, 0, kEvenPage));
    EXPECT_FALSE(yarns().AreYarnsOnSide(6, 0, kOddPage));

    // This test takes zero-based indexes, so 5 and 6 stand for yarns 6 and 7. In these cases a
    // yarn that is not placed counts as different, even when neither is placed.
    EXPECT_TRUE(yarns().AreYarnSidesDifferent(5, 6)) << "yarn 7 is not placed";
    Side(7) = kRight;
    EXPECT_FALSE(yarns().AreYarnSidesDifferent(5, 6));
    Side(7) = kLeft;
    EXPECT_TRUE(yarns().AreYarnSidesDifferent(5, 6));
    EXPECT_TRUE(yarns().AreYarnSidesDifferent(0, 1)) << "neither placed";
}

TEST_F(YarnSides, YarnNumbersAndTheirPaletteColours) {
    // Palette colours run in groups of eight with two unused numbers after each, so a yarn's
    // colour is yarn + 2 * ((yarn - 1) / 8). Yarn 17 gives 17 + 2 * 2 = 21, and yarn 32 gives 32 +
    // 2 * 3 = 38.
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> carriers{
        {0, 0}, {1, 1}, {8, 8}, {9, 11}, {16, 18}, {17, 21}, {25, 31}, {32, 38}};
    for (const auto& [yarn, colour] : carriers) {
        EXPECT_EQ(yarns().GetYarnCarrierIndex(yarn), colour) << int{yarn};
        EXPECT_EQ(yarns().GetColorYarnNo(colour), yarn) << int{colour};
    }
    // These colours fall into the gaps between the groups or past the last yarn, so they have no
    // yarn number.
    for (const std::uint8_t colour : std::vector<std::uint8_t>{9, 10, 19, 39, 100}) {
        EXPECT_EQ(CompileFailure([&] { yarns().GetColorYarnNo(colour); }), Refusal(17, 3, colour));
    }
    EXPECT_TRUE(compile::YarnTables::IsFirstYarnGroup(1));
    EXPECT_TRUE(compile::YarnTables::IsFirstYarnGroup(8));
    EXPECT_FALSE(compile::YarnTables::IsFirstYarnGroup(0));
    EXPECT_FALSE(compile::YarnTables::IsFirstYarnGroup(9));
}

class YarnSwapTable : public YarnSides {
protected:
    // A header of 128 bytes comes before the records; each record holds 256 entries of 4 bytes, of
    // which the first two are the colours from and to.
    static constexpr std::size_t kRecordStart = 128;
    static constexpr std::size_t kRecordBytes = 1024;

    // A YSY part of `records` records, each entry of each record no swap.
    void MakeYsy(std::size_t records) {
        pattern().set.parts[compile::YsySlot].Alloc(
            static_cast<std::uint32_t>(kRecordStart + records * kRecordBytes));
    }
    void Entry(std::size_t record, std::size_t entry, std::uint8_t from, std::uint8_t to) {
        // Records count from one and entries from zero: entry 3 of record 2 starts at 128 + 1024 +
        // 12 = 1164.
        const std::size_t at = kRecordStart + (record - 1) * kRecordBytes + 4 * entry;
        pattern().set.parts[compile::YsySlot].SetByte(static_cast<std::uint32_t>(at), from);
        pattern().set.parts[compile::YsySlot].SetByte(static_cast<std::uint32_t>(at + 1), to);
    }
    // Record 0 selects no record, so the table then holds no swaps.
    void UseRecord(std::uint8_t record) { pattern().Func(kCurrentRow, 14, 3, record); }
};

TEST_F(YarnSwapTable, FirstEntryOfAYarnWinsAndColour9IsNoSwap) {
    MakeYsy(2);
    // Colour 9 has no yarn number, so it must be skipped on either side of an entry before the
    // colours are converted. An entry skipped this way does not count as yarn 1's first, which
    // leaves 1 to 13 as the one that wins over 1 to 4.
    Entry(2, 0, 9, 3);
    Entry(2, 1, 1, 9);
    Entry(2, 2, 1, 13);
    Entry(2, 3, 1, 4);
    Entry(2, 255, 38, 21);
    Entry(1, 0, 2, 3);
    UseRecord(2);
    yarns().LoadYarnSwapTable();
    std::array<std::uint8_t, 256> expected{};
    // The table is indexed by yarn less one and holds yarn numbers, not colours: colour 13 is yarn
    // 11, and 38 to 21 is yarn 32 to 17.
    expected[0] = 11;
    expected[31] = 17;
    EXPECT_EQ(yarns().GetYarnSwapTable(), expected);

    UseRecord(0);
    yarns().LoadYarnSwapTable();
    EXPECT_EQ(yarns().GetYarnSwapTable(), (std::array<std::uint8_t, 256>{}));
}

TEST_F(YarnSwapTable, ARecordPastThePartGivesNoSwaps) {
    MakeYsy(1);
    Entry(1, 0, 1, 2);
    UseRecord(1);
    yarns().LoadYarnSwapTable();
    EXPECT_EQ(yarns().GetYarnSwapTable()[0], 2u);
    // The part ends after record 1. Loading must also clear the swap read just before, or yarn 1
    // would still turn into yarn 2.
    UseRecord(2);
    yarns().LoadYarnSwapTable();
    EXPECT_EQ(yarns().GetYarnSwapTable(), (std::array<std::uint8_t, 256>{}));
}

TEST_F(YarnSwapTable, AColourThatIsNoYarnStops) {
    MakeYsy(1);
    // Unlike colour 9, a colour such as 50 stops the compile, and the error names it as the
    // pattern gives it.
    Entry(1, 4, 1, 50);
    UseRecord(1);
    EXPECT_EQ(CompileFailure([&] { yarns().LoadYarnSwapTable(); }), Refusal(17, 3, 50));
}

class PendingSystemRows : public testing::Test {
protected:
    PendingSystemRows() : m_core(kYarnSidesWidth, 4) {
        core().State().SetCurrentRow(0);
        // Opens a page for the tests to put work on, before any page has been emitted.
        core().Pages().StartNextPage();
    }
    compile::CCompileCore& core() { return *m_core.core; }
    void Work(int system, bool front, std::uint16_t kind) {
        m_core.Work(system, front, 0, 3, kind, 0);
    }

private:
    PageCore m_core;
};

TEST_F(PendingSystemRows, SystemOneWithoutTransfersStays) {
    Work(1, true, 1);
    EXPECT_FALSE(core().Frames().EmitPendingSystemRows(true));
    EXPECT_TRUE(core().Pages().Emitted().empty());
    // Kind 2 is a transfer. It closes the page when the call is made with true, and the result
    // then tells that system 1 was the cause.
    Work(1, false, 2);
    EXPECT_FALSE(core().Frames().EmitPendingSystemRows(false));
    EXPECT_TRUE(core().Pages().Emitted().empty());
    EXPECT_TRUE(core().Frames().EmitPendingSystemRows(true));
    EXPECT_EQ(core().Pages().Emitted().size(), 1u);
}

TEST_F(PendingSystemRows, EachHigherSystemAndAFollowUpCloseTheirPage) {
    core().Pages().CurPage().SetWord(compile::CntWord::FollowUpCode, 3);
    // The follow-up code sends the page out, yet the result is false because no transfer of system
    // 1 was involved.
    EXPECT_FALSE(core().Frames().EmitPendingSystemRows(true));
    EXPECT_EQ(core().Pages().Emitted().size(), 1u);

    Work(3, false, 1);
    // Work on a system above 1 closes the page even when the flag is false.
    EXPECT_FALSE(core().Frames().EmitPendingSystemRows(false));
    EXPECT_EQ(core().Pages().Emitted().size(), 2u);
    EXPECT_EQ(core().Pages().CurPage().GetPatLine(3, false), 0u) << "a fresh page";

    Work(2, true, 1);
    Work(4, true, 1);
    Work(1, true, 2);
    // One page carries the work of systems 1, 2 and 4 together, so a single emission empties them
    // all and no transfer is left for system 1 to report.
    EXPECT_FALSE(core().Frames().EmitPendingSystemRows(true))
        << "system 1's transfer left with system 4";
    EXPECT_EQ(core().Pages().Emitted().size(), 3u);
}

}  // namespace
