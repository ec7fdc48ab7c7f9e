// What the machine-file page's tools compute over the rows of a CNT file:
// statistics, found rows, fixed systems, the highest PAT line and the page
// cycles' file and check.
#include "flatmachine/cntview/RowNavigation.h"
#include "flatmachine/cntview/tools/CntFind.h"
#include "flatmachine/cntview/tools/CntStatistics.h"
#include "flatmachine/cntview/tools/PrmRecords.h"
#include "flatmachine/cntview/tools/SystemFix.h"
#include "flatmachine/tests/CntPages.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using cntfile::tagPellokCntPage;
using cntfile::tagPellokSysPage;
using velmar::tagCntStatData;
using velmar::tagCntYarnInfo;
using velmartest::CntRowsOf;

// A row whose system `system` carries the carriers of `mask`.
tagPellokCntPage Carrying(int system, std::uint8_t mask) {
    tagPellokCntPage row;
    row.carrierWord[static_cast<std::size_t>(system - 1)] =
        static_cast<std::uint16_t>(mask << 8 | 0x80);
    return row;
}

// `used` rows of which system 1 knits and `empty` rows in which no system does.
std::vector<tagPellokCntPage> SystemOneRows(int used, int empty) {
    std::vector<tagPellokCntPage> rows(static_cast<std::size_t>(used), Carrying(1, 1));
    rows.resize(static_cast<std::size_t>(used + empty));
    return rows;
}

TEST(CntStatistics, KnitEfficiencyCountsTheMachinesSystemsOnly) {
    const struct {
        const char* name;
        int shown, machine, used, empty, efficiency, percent;
    } cases[] = {
        {.name = "one system, all used",
         .shown = 2,
         .machine = 1,
         .used = 10,
         .empty = 0,
         .efficiency = 100,
         .percent = 0},
        {.name = "one system, two empty",
         .shown = 2,
         .machine = 1,
         .used = 8,
         .empty = 2,
         .efficiency = 80,
         .percent = 20},
        {.name = "two systems, one of each row used",
         .shown = 2,
         .machine = 2,
         .used = 10,
         .empty = 0,
         .efficiency = 50,
         .percent = 0},
        {.name = "three systems, one empty of three",
         .shown = 3,
         .machine = 3,
         .used = 2,
         .empty = 1,
         .efficiency = 23,
         .percent = 33},
        {.name = "no rows",
         .shown = 2,
         .machine = 2,
         .used = 0,
         .empty = 0,
         .efficiency = 100,
         .percent = 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tagCntStatData data = velmar::CollectCntStatistics(
            CntRowsOf(SystemOneRows(c.used, c.empty)), c.shown, c.machine);
        EXPECT_EQ(data.totalRows, c.used + c.empty);
        EXPECT_EQ(data.emptyRows, c.empty);
        EXPECT_EQ(data.knitEfficiency, c.efficiency);
        EXPECT_EQ(velmar::EmptyRowPercent(data), c.percent);
    }
}

TEST(CntStatistics, CarriersAreListedByFirstUseWithTheParityOfTheirRow) {
    std::vector<tagPellokCntPage> rows{Carrying(1, 0b001),
                                       Carrying(1, 0b101),
                                       {},
                                       Carrying(4, 0b1000'0000),
                                       Carrying(3, 0b0100'0000)};
    // A system whose only use is its PAT line is used all the same.
    rows[2].systems[1].back.patLine = 7;
    // The carriers of all four systems count once a shown system is used.
    rows[3].systems[0].front.patLine = 1;
    const tagCntStatData data = velmar::CollectCntStatistics(CntRowsOf(rows), 2, 2);
    EXPECT_EQ(data.yarns, (std::list<tagCntYarnInfo>{{.carrier = 1, .startParity = 1},
                                                     {.carrier = 3, .startParity = 0},
                                                     {.carrier = 8, .startParity = 0}}));
    EXPECT_EQ(data.yarnNumber, 3);
    // Row 5 uses system 3 alone, which a two-system page does not show.
    EXPECT_EQ(data.emptyRowNumbers, (std::list<int>{5}));
}

TEST(CntStatistics, RackingIsTheLargestToEachSide) {
    std::vector<tagPellokCntPage> rows(4, Carrying(1, 1));
    const std::pair<std::uint8_t, std::uint8_t> racks[] = {
        {0xC1, 5}, {0xC0, 2}, {0x84, 3}, {0x00, 4}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].rockingBoard = racks[i].first;
        rows[i].racking = racks[i].second;
    }
    const tagCntStatData data = velmar::CollectCntStatistics(CntRowsOf(rows), 2, 2);
    EXPECT_EQ(data.maxRackLeft, 5);
    EXPECT_EQ(data.maxRackRight, 4);  // the unracked row counts to the right
}

TEST(CntFind, AConditionPicksRowsWhereAnyOfTheFourSystemsMeetsIt) {
    std::vector<tagPellokCntPage> rows{Carrying(1, 0b011), Carrying(4, 0b010), Carrying(2, 0b001),
                                       Carrying(3, 0b110)};
    rows[0].systems[0].front.actionCode = 5;
    rows[0].systems[0].front.selectWord1 = 0x00F0;
    rows[3].systems[2].front.actionCode = 6;
    rows[3].systems[2].back.patLine = 0x4003;
    const struct {
        const char* name;
        tagPellokSysPage condition;
        std::vector<int> rows;
    } cases[] = {
        {"carrier 2 alone", {.carrierWord = 0x0280}, {1, 2, 4}},
        {"carriers 1 and 2", {.carrierWord = 0x0380}, {1}},
        {"a front action code", {.carrierWord = 0x0280, .frontActionCode = 6}, {4}},
        {"front action code 0 is any", {.carrierWord = 0x0280, .frontActionCode = 0}, {1, 2, 4}},
        {"select bits contained", {.frontSelectWord1 = 0x0030}, {1}},
        {"select bits not all set", {.frontSelectWord1 = 0x0130}, {}},
        {"a back PAT line with its mode", {.backPatLine = 0x4003}, {4}},
        {"a PAT line without its mode", {.backPatLine = 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velmar::FindCntRows(CntRowsOf(rows), c.condition), c.rows);
    }
}

TEST(SystemFix, TheSlotIsTheCountedSetFlagFromEitherSide) {
    const velmar::FixedFlags flags{true, false, true, true};
    EXPECT_EQ(velmar::GetFixedSlot(1, false, flags), 1);
    EXPECT_EQ(velmar::GetFixedSlot(2, false, flags), 3);
    EXPECT_EQ(velmar::GetFixedSlot(1, true, flags), 4);
    EXPECT_EQ(velmar::GetFixedSlot(3, true, flags), 1);
    EXPECT_EQ(velmar::GetFixedSlot(4, true, flags), 0);
}

// The carrier masks of systems 1 to 4 of `row`; a mask names its system's page.
std::array<int, 4> Masks(const tagPellokCntPage& row) {
    std::array<int, 4> masks{};
    for (std::size_t s = 0; s < masks.size(); ++s) {
        masks[s] = row.carrierWord[s] >> 8;
    }
    return masks;
}

TEST(SystemFix, UsedSystemsMoveOntoTheFixedPositions) {
    const struct {
        const char* name;
        int systems, rowNumber;
        std::array<int, 4> masks;  // before: 0 for a system not used
        velmar::FixedFlags flags;
        std::array<int, 4> fixed;  // after
        bool changed;
    } cases[] = {
        {"two systems, even row, system 2 onto the left",
         2,
         2,
         {0, 2, 0, 0},
         {true, false, false, false},
         {2, 0, 0, 0},
         true},
        {"two systems, odd row, system 1 onto the left",
         2,
         1,
         {1, 0, 0, 0},
         {true, false, false, false},
         {0, 1, 0, 0},
         true},
        {"every position fixed keeps the row",
         2,
         1,
         {1, 2, 0, 0},
         {true, true, false, false},
         {1, 2, 0, 0},
         true},
        {"three systems, odd row, left and right",
         3,
         1,
         {1, 2, 0, 0},
         {true, false, true, false},
         {2, 0, 1, 0},
         true},
        {"more used systems than fixed positions",
         3,
         2,
         {1, 2, 0, 0},
         {false, true, false, false},
         {1, 2, 0, 0},
         false},
        {"no system used", 2, 2, {0, 0, 0, 0}, {true, true, false, false}, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagPellokCntPage row;
        for (std::size_t s = 0; s < c.masks.size(); ++s) {
            if (c.masks[s] != 0) {
                row.carrierWord[s] = static_cast<std::uint16_t>(c.masks[s] << 8 | 0x80);
            }
        }
        EXPECT_EQ(velmar::FixRowSystems(row, c.rowNumber, c.systems, c.flags), c.changed);
        EXPECT_EQ(Masks(row), c.fixed);
    }
}

TEST(SystemFix, TheWholeSystemPageMovesButNotTheSystemByte) {
    tagPellokCntPage row;
    row.carrierWord[1] = 0x0480;
    row.systems[1].front.patLine = 12;
    row.systems[1].back.selectWord0 = 0x0101;
    row.knitRow[1] = 9;
    row.systems[0].systemByte = 0x11;
    row.systems[1].systemByte = 0x22;
    ASSERT_TRUE(velmar::FixRowSystems(row, 2, 2, {true, false, false, false}));
    EXPECT_EQ(row.carrierWord[0], 0x0480);
    EXPECT_EQ(row.systems[0].front.patLine, 12);
    EXPECT_EQ(row.systems[0].back.selectWord0, 0x0101);
    EXPECT_EQ(row.knitRow[0], 9);
    EXPECT_EQ(row.systems[1].front.patLine, 0);
    EXPECT_EQ(row.systems[0].systemByte, 0x11);
    EXPECT_EQ(row.systems[1].systemByte, 0x22);
}

TEST(HighestPatLine, IsTheLargestLineOfAnyRowWithoutItsModeBits) {
    std::vector<tagPellokCntPage> rows(3);
    rows[0].systems[1].back.patLine = 0x4009;
    rows[1].systems[0].front.patLine = 3;
    EXPECT_EQ(velmar::HighestPatLine(CntRowsOf(rows), 2), 9);
    // Only the shown systems count.
    rows[2].systems[2].front.patLine = 40;
    EXPECT_EQ(velmar::HighestPatLine(CntRowsOf(rows), 2), 9);
    EXPECT_EQ(velmar::HighestPatLine(CntRowsOf(rows), 3), 40);
    EXPECT_EQ(velmar::HighestPatLine(CntRowsOf(std::vector<tagPellokCntPage>(2)), 4), 0);
}

TEST(PageCycles, TheFileBesideACntFileAndTheCheckOfACycle) {
    EXPECT_EQ(velmar::PrmPathOf(u"/a/KNIT.CNT"_qs), u"/a/KNIT.PRM"_qs);
    EXPECT_EQ(velmar::PrmPathOf(u"/a/knit.cnt"_qs), u"/a/knit.PRM"_qs);
    EXPECT_EQ(velmar::PrmPathOf(u".CNT"_qs), std::nullopt);
    EXPECT_EQ(velmar::PrmPathOf(u"/a/KNIT.HCD"_qs), std::nullopt);
    EXPECT_EQ(velmar::PrmPathOf(u"/a/KNITCNT"_qs), std::nullopt);

    const struct {
        int start, end;
        bool valid;
    } cycles[] = {{3, 8, true},  {1, 2, true},   {2, 8, false}, {3, 7, false},
                  {7, 3, false}, {3, 10, false}, {0, 0, false}, {-1, 2, false}};
    for (const auto& c : cycles) {
        EXPECT_EQ(velmar::IsValidCycle(c.start, c.end, 8), c.valid) << c.start << '-' << c.end;
    }
}

TEST(PageCycles, RecordsAreReadAndWrittenWhole) {
    const QString path = vektest::scratchFolder() + u"/CYCLES.PRM"_qs;
    EXPECT_EQ(velmar::ReadPrmRecords(path), std::nullopt);
    const std::vector<cntfile::tagPrmData> records{{3, 8, 2, 0}, {1, 2, 5, 1}};
    QString problem;
    ASSERT_TRUE(velmar::SavePrmRecords(path, records, problem)) << problem.toStdString();
    const std::optional<std::vector<cntfile::tagPrmData>> read = velmar::ReadPrmRecords(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), cntfile::PrmFileRecords);
    EXPECT_EQ((std::vector(read->begin(), read->begin() + 2)), records);

    EXPECT_FALSE(
        velmar::SavePrmRecords(vektest::scratchFolder() + u"/no/such/A.PRM"_qs, records, problem));
    EXPECT_TRUE(problem.contains(u"A.PRM"_qs));
}

}  // namespace
