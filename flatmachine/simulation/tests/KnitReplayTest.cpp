#include "flatmachine/tests/ReplayPages.h"

#include "cntformat/CntFileSet.h"

#include <gtest/gtest.h>

namespace {

using namespace velmartest;

TEST(KnitReplay, TheRackingByteGivesSideQuarterAndDistance) {
    PageSet set;
    set.Paint(1, {0});
    PageSet::Work(set.AddPage(0xC2, 3), 1, kFront, 1, 1);
    PageSet::Work(set.AddPage(0x80, 0), 1, kFront, 1, 1);
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    EXPECT_EQ(set.Line(0).IsRackLeft(), 1);
    EXPECT_EQ(set.Line(0).GetQuarter(), 2);
    EXPECT_EQ(set.Line(0).GetRackDistance(), 3);
    EXPECT_EQ(set.Line(0).GetRackingText(), u"L3+"_qs);
    EXPECT_EQ(set.Line(1).GetRackingText(), u"R0"_qs);
}

// A loop knitted at front position 20 is transferred under racking and
// lands on the back needle that faces it.
TEST(KnitReplay, ATransferLandsOnTheFacingNeedleOfTheRacking) {
    struct Case {
        const char* name;
        std::uint8_t rocking, racking;
        int backPosition;
    };
    for (const Case& c : {Case{"right 2", 0x80, 2, 22}, Case{"left 2, quarter 1", 0xC1, 2, 17},
                          Case{"none", 0x80, 0, 20}}) {
        SCOPED_TRACE(c.name);
        PageSet set;
        set.Paint(1, {4});
        PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
        PageSet::Transfer(set.AddPage(c.rocking, c.racking), 1, kFront, 1);
        ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
        const std::vector<tagSimulateNeedle> needles = set.Line(1).Needles();
        const tagSimulateNeedle& landed = needles[static_cast<std::size_t>(c.backPosition)];
        EXPECT_EQ(landed.GetLoop(kBack), velmar::LoopKnit);
        EXPECT_EQ(landed.GetStitchNo(kBack), set.At(0, 4).GetStitchNo(kFront));
        EXPECT_TRUE(landed.TestFlag(velmar::FlagTransferToBack));
        EXPECT_TRUE(needles[20].TestFlag(velmar::FlagTransferSourceFront));
        EXPECT_EQ(needles[20].GetLoop(kFront), velmar::LoopEmpty);
        EXPECT_FALSE(set.Replay().ErrorFound());
        EXPECT_TRUE(set.Line(1).TestLineFlag(velmar::LineTransferred));
    }
}

TEST(KnitReplay, AKnitWithoutCarriersLeavesNoLoopOnceTheLineCloses) {
    PageSet set;
    set.Paint(1, {0});
    set.Paint(2, {5});
    PageSet::Work(set.AddPage(), 1, kFront, 0, 1);
    PageSet::Work(set.AddPage(), 1, kFront, 1, 2);
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    EXPECT_EQ(set.At(0, 0).GetLoop(kFront), velmar::LoopKnitNoYarn);
    EXPECT_EQ(set.At(1, 0).GetLoop(kFront), velmar::LoopEmpty);
    EXPECT_TRUE(set.At(1, 5).TestFlag(velmar::FlagAddedFront));
}

// The front loop goes to the back in the sweep, and the back transfers the
// loop it has just been given: that loop is new, so the move is suspicious.
TEST(KnitReplay, ATransferOfALoopMadeInTheSamePassIsSuspiciousAndDropsIt) {
    PageSet set;
    set.Paint(1, {0});
    PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
    set.AddPage();  // no system works: the next page is odd and sweeps upward
    tagPellokCntPage& page = set.AddPage();
    PageSet::Transfer(page, 1, kFront, 1);
    PageSet::Transfer(page, 1, kBack, 1);
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    ASSERT_EQ(set.Replay().Lines().size(), 2u);
    EXPECT_EQ(set.Line(1).Row, 3);
    const tagSimulateNeedle needle = set.At(1, 0);
    EXPECT_TRUE(needle.TestFlag(velmar::FlagSuspiciousBack));
    EXPECT_FALSE(needle.TestFlag(velmar::FlagSuspiciousFront));
    EXPECT_EQ(needle.Loops, 0);
    EXPECT_TRUE(set.Replay().ErrorFound());
}

// Each stitch links to the next stitch its yarn makes in the pass, with the
// pass's direction; the last stitch of a pass links nowhere.
TEST(KnitReplay, StitchesLinkToTheNextStitchOfTheirYarn) {
    PageSet set;
    set.Paint(1, {0, 1, 2, 3});
    PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
    PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    EXPECT_EQ(set.At(0, 0).FrontLink, velmar::LinkValid | 17);
    EXPECT_EQ(set.At(0, 2).FrontLink, velmar::LinkValid | 19);
    EXPECT_EQ(set.At(0, 3).FrontLink, 0);
    EXPECT_EQ(set.At(1, 3).FrontLink, velmar::LinkValid | velmar::LinkDescending | 18);
    EXPECT_EQ(set.At(1, 0).FrontLink, 0);
    EXPECT_EQ(set.At(0, 1).FrontStitchNo, set.At(0, 0).FrontStitchNo + 1);
    EXPECT_EQ(set.At(1, 2).FrontStitchNo, set.At(1, 3).FrontStitchNo + 1);
}

// A front knit cam with carriers whose code the back's second mask holds
// (back cam 0) picks: the old loop moves to the back and a new one is made.
TEST(KnitReplay, APickMovesTheOldLoopAcrossAndKnitsANewOne) {
    PageSet set;
    set.Paint(1, {0});
    PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
    set.AddPage();
    tagPellokCntPage& page = set.AddPage();
    PageSet::Work(page, 1, kFront, 1, 1, kTransferCam);
    page.systems[0].back = {.patLine = 1, .selectWord1 = kCode1};
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    const tagSimulateNeedle picked = set.At(1, 0);
    EXPECT_EQ(picked.GetLoop(kFront), velmar::LoopPick);
    EXPECT_EQ(picked.GetLoop(kBack), velmar::LoopKnit);
    EXPECT_EQ(picked.GetStitchNo(kBack), set.At(0, 0).GetStitchNo(kFront));
    EXPECT_GT(picked.GetStitchNo(kFront), picked.GetStitchNo(kBack));
    EXPECT_TRUE(picked.TestFlag(velmar::FlagTransferSourceFront));
    EXPECT_TRUE(picked.TestFlag(velmar::FlagTransferToBack));
    EXPECT_TRUE(set.Line(1).TestLineFlag(velmar::LineTransferred));
    EXPECT_FALSE(set.Replay().ErrorFound());
}

TEST(KnitReplay, AnOverlapStaysUntilTheNeedleActsOnThatBedAgain) {
    PageSet set;
    set.Paint(1, {0});
    set.Paint(2, {5});
    tagPellokCntPage& both = set.AddPage();
    PageSet::Work(both, 1, kFront, 1, 1);
    PageSet::Work(both, 2, kBack, 1, 1);
    PageSet::Transfer(set.AddPage(), 1, kFront, 1);
    PageSet::Work(set.AddPage(), 1, kFront, 1, 2);  // another needle
    PageSet::Work(set.AddPage(), 1, kBack, 1, 1);   // the needle knits on the back
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    ASSERT_EQ(set.Replay().Lines().size(), 5u);
    EXPECT_TRUE(set.At(2, 0).TestFlag(velmar::FlagOverlapBack));
    EXPECT_EQ(set.At(2, 0).GetStitchNo(kBack), set.At(0, 0).GetStitchNo(kFront));
    EXPECT_TRUE(set.At(3, 0).TestFlag(velmar::FlagOverlapBack));
    EXPECT_TRUE(set.At(3, 0).HasOldLoop(kBack));
    EXPECT_FALSE(set.At(4, 0).TestFlag(velmar::FlagOverlapBack));
}

// One page transfers in system 1 and knits both beds at facing needles in
// system 2; the conflicts follow the exemption byte and the quarter code.
TEST(KnitReplay, FacingKnitsAfterATransferConflictUnlessThePageIsExempt) {
    struct Case {
        const char* name;
        bool transfer;
        std::uint8_t exempt, rocking;
        int flag;  // on the back needle that knits facing the new front loop; -1 none
    };
    for (const Case& c : {
             Case{"transfer, then facing knits", true, 0, 0x80, velmar::FlagTransferConflictBack},
             Case{"exempt page", true, 1, 0x80, -1},
             Case{"exempt page at quarter 1", true, 1, 0x81, velmar::FlagAllKnitConflictBack},
             Case{"facing knits alone", false, 0, 0x80, -1},
             Case{"facing knits alone at quarter 1", false, 0, 0x81,
                  velmar::FlagAllKnitConflictBack},
         }) {
        SCOPED_TRACE(c.name);
        PageSet set;
        set.Paint(1, {0});
        set.Paint(2, {3});
        PageSet::Work(set.AddPage(), 1, kFront, 1, 2);
        set.AddPage();
        tagPellokCntPage& page = set.AddPage(c.rocking);
        page.funcLine21Item1 = c.exempt;
        if (c.transfer) {
            PageSet::Transfer(page, 1, kFront, 2);
        }
        PageSet::Work(page, 2, kFront, 1, 1);
        PageSet::Work(page, 2, kBack, 1, 1);
        ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
        const std::size_t last = set.Replay().Lines().size() - 1;
        const tagSimulateNeedle knitted = set.At(last, 0);
        EXPECT_TRUE(set.Line(last).TestLineFlag(velmar::LineFacingKnit));
        for (const int flag : {velmar::FlagTransferConflictBack, velmar::FlagAllKnitConflictBack}) {
            EXPECT_EQ(knitted.TestFlag(flag), flag == c.flag) << "flag " << flag;
        }
        EXPECT_EQ(set.Replay().ConflictFound(), c.flag >= 0);
    }
}

TEST(KnitReplay, StopsLieTheStopDistanceBeyondTheCarriersNeedles) {
    struct Case {
        const char* name;
        int mode, fix;
        std::uint8_t grade;
        int distance;
    };
    for (const Case& c :
         {Case{"fixed 1 counts as 2", 0, 1, 3, 2}, Case{"fixed 5", 0, 5, 3, 5},
          Case{"grade 0 reads row 1", 1, 0, 0, 7}, Case{"grade 9 reads row 8", 1, 0, 9, 9}}) {
        SCOPED_TRACE(c.name);
        PageSet set;
        set.Paint(1, {2, 3, 4, 5});
        set.machine.yarnStopMode = c.mode;
        set.machine.yarnStopFix = c.fix;
        set.machine.yarnStopTable[0 * 16 + 1 * 2 + 1] = 7;  // grade 1, carrier 2, upward
        set.machine.yarnStopTable[7 * 16 + 1 * 2 + 1] = 9;  // grade 8
        tagPellokCntPage& page = set.AddPage();
        page.yarnStop = c.grade;
        PageSet::Work(page, 1, kFront, 0b10, 1);
        ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
        EXPECT_EQ(set.Line(0).StartStop[1], 18 - c.distance);
        EXPECT_EQ(set.Line(0).EndStop[1], 21 + c.distance);
        EXPECT_EQ(set.Line(0).StartStop[0], velmar::NoPosition);
        EXPECT_TRUE(set.At(0, 2).TestFlag(velmar::FlagYarnStart));
        EXPECT_TRUE(set.At(0, 5).TestFlag(velmar::FlagYarnEnd));
    }
}

// Carrier 1 ends page 1 at needle 17 (stop 19) and starts page 2, swept
// downward, at needle 23 (stop 25): a jump of 6.
TEST(KnitReplay, ACarrierStartingFarFromItsLastStopFalls) {
    for (const int machineNeedle : {5, 6}) {
        SCOPED_TRACE(machineNeedle);
        PageSet set;
        set.machine.machineNeedle = machineNeedle;
        set.machine.yarnStopFix = 2;
        set.Paint(1, {0, 1});
        set.Paint(2, {6, 7});
        PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
        PageSet::Work(set.AddPage(), 1, kFront, 1, 2);
        ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
        EXPECT_EQ(set.Line(0).EndStop[0], 19);
        EXPECT_EQ(set.Line(1).StartStop[0], 25);
        EXPECT_EQ(set.At(1, 7).TestFlag(velmar::FlagFall), machineNeedle < 6);
        EXPECT_EQ(set.Replay().ConflictFound(), machineNeedle < 6);
    }
}

// Carrier 1 stays parked where its line left it, on a needle that carrier 2
// knits a new loop on.
TEST(KnitReplay, ACarrierParkedOnANewLoopIsABadPin) {
    PageSet set;
    set.machine.yarnStopFix = 2;
    set.Paint(1, {0, 1});
    set.Paint(2, {3});
    PageSet::Work(set.AddPage(), 1, kFront, 1, 1);  // carrier 1 stops at 17 + 2
    PageSet::Work(set.AddPage(), 1, kFront, 2, 2);  // carrier 2 knits needle 19
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    const tagSimulateNeedle pinned = set.At(1, 3);
    EXPECT_TRUE(pinned.TestFlag(velmar::FlagBadPin));
    EXPECT_EQ(pinned.StopYarns, 1u);
    EXPECT_TRUE(set.Replay().ConflictFound());
}

TEST(KnitReplay, AOneSystemMachineReplaysTwoSystems) {
    PageSet set;
    set.machine.systems = 1;
    set.Paint(1, {0});
    PageSet::Work(set.AddPage(), 2, kFront, 1, 1);
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    EXPECT_EQ(set.Replay().Systems(), 2);
    ASSERT_EQ(set.Replay().Lines().size(), 1u);
    EXPECT_EQ(set.Line(0).System, 2);
    EXPECT_EQ(set.At(0, 0).GetLoop(kFront), velmar::LoopKnit);
}

// The stops of a three-system page: group 1 for system 1, then after the
// first empty entry group 2 for system 2.
TEST(KnitReplay, TheSecondYtxGroupServesSystemTwo) {
    const auto entry = [](bool start, unsigned carrier, unsigned needle) {
        return *cntfile::tagCarrierPosition::Make(start, carrier, needle);
    };
    cntfile::tagYtxRecord record;
    record.entries[0] = entry(true, 2, 0);
    record.entries[1] = entry(false, 2, 7);
    record.entries[3] = entry(true, 2, 2);
    record.entries[4] = entry(false, 2, 4);
    const std::array<cntfile::tagYtxRecord, 2> records{cntfile::tagYtxRecord{}, record};

    PageSet set;
    set.machine.systems = 3;
    set.Paint(1, {0, 1, 2, 3, 4, 5, 6, 7});
    tagPellokCntPage& page = set.AddPage();
    page.intarsia = tagPellokCntPage::IntarsiaYtx;
    page.ytxIndex = 1;
    PageSet::Work(page, 2, kFront, 0b10, 1);
    EXPECT_EQ(set.Load(), KnitLoadStatus::YtxUnreadable);  // no YTX file at all

    set.ytx = {.path = u"SET.YTX"_qs, .bytes = cntfile::WriteYtxFile(records)};
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(set.At(0, x).GetLoop(kFront), x >= 2 && x <= 4 ? 1 : 0) << "column " << x;
    }
    EXPECT_TRUE(set.At(0, 2).TestFlag(velmar::FlagYarnStart));
    EXPECT_TRUE(set.At(0, 4).TestFlag(velmar::FlagYarnEnd));

    set.ytx.bytes->resize(cntfile::YtxRecordBytes + 79);  // record 1 cut short
    EXPECT_EQ(set.Load(), KnitLoadStatus::YtxUnreadable);
}

// Page 2's back row is page 1's front row: its loops stand where page 1's
// racking put them.
TEST(KnitReplay, ABackRowOfThePreviousFrontRowShiftsByItsRacking) {
    for (const auto& [rocking, shift] : {std::pair{0xC0, -2}, std::pair{0x80, 2}}) {
        PageSet set;
        set.Paint(1, {3});
        PageSet::Work(set.AddPage(static_cast<std::uint8_t>(rocking), 2), 1, kFront, 1, 1);
        PageSet::Work(set.AddPage(), 1, kBack, 1, 1);
        ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
        EXPECT_EQ(set.Line(1).BackShift, shift);
        EXPECT_EQ(set.Line(1).FrontShift, 0);
        // The back needle whose selection entry is column 3 knits.
        EXPECT_EQ(set.At(1, 3 + shift).GetLoop(kBack), velmar::LoopKnit);
    }
}

// Only the line bits of a PAT word name a row, and a row beyond the canvas
// selects nothing.
TEST(KnitReplay, PatRowsAreReadInsideTheCanvasOnly) {
    PageSet set(8, 2);
    set.Paint(1, {1});
    PageSet::Work(set.AddPage(), 1, kFront, 1, 0x4001);
    PageSet::Work(set.AddPage(), 1, kFront, 1, 3);
    PageSet::Work(set.AddPage(), 1, kFront, 1, 0x3FFF);
    ASSERT_EQ(set.Load(), KnitLoadStatus::Loaded);
    EXPECT_EQ(set.At(0, 1).GetLoop(kFront), velmar::LoopKnit);
    for (std::size_t line = 1; line < 3; ++line) {
        for (const tagSimulateNeedle& needle : set.Line(line).Needles()) {
            EXPECT_EQ(needle.Yarns, 0u);
        }
    }
}

TEST(KnitReplay, AFailedLoadNamesTheFileOrTheSystemCount) {
    PageSet set;
    set.machine.systems = 5;
    PageSet::Work(set.AddPage(), 1, kFront, 1, 1);
    ASSERT_EQ(set.Load(), KnitLoadStatus::SystemCount);
    EXPECT_TRUE(set.Replay().Lines().empty());
    EXPECT_TRUE(
        velmar::KnitLoadFailureText({KnitLoadStatus::SystemCount}, {}, 5).contains(u"5"_qs));
    const QString missing = velmar::KnitLoadFailureText({KnitLoadStatus::YtxUnreadable, 12},
                                                        {.path = u"/p/SET.YTX"_qs, .bytes = {}}, 3);
    EXPECT_TRUE(missing.contains(u"/p/SET.YTX"_qs)) << missing.toStdString();
    EXPECT_TRUE(missing.contains(u"12"_qs));
}

TEST(KnitReplay, TheYtxFileIsTheOneBesideACntPath) {
    EXPECT_TRUE(velmar::OpenYtxBeside(u"A.TXT"_qs).path.isEmpty());
    EXPECT_TRUE(velmar::OpenYtxBeside(u".CNT"_qs).path.isEmpty());
    const velmar::YtxFile none = velmar::OpenYtxBeside(u"/no/such/SET.cnt"_qs);
    EXPECT_EQ(none.path, u"/no/such/SET.YTX"_qs);
    EXPECT_FALSE(none.bytes.has_value());
}

}  // namespace
