/*
 * Checks the records that keep a simulated knit line: its racking text, its needles with their
 * loops, links and stitch numbers, and the smaller records and options around them. Most needle
 * tests follow one path: fill an array of needles, or the same data as columns, hand it to
 * CopyNeedles, then read it back with Needles and compare it with the source. HeldNeedleBytes and
 * LinkReach are asked of lines filled that way, for the packed size and the longest link. The last
 * test needs a started settings store, because the options load their values from it.
 */
#include "flatmachine/simulation/SimulateKnitLine.h"
#include "flatmachine/simulation/SimulateOptions.h"
#include "flatmachine/simulation/SimulateRecords.h"

#include "settings/groups/SimulationSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using velmar::tagSimulateKnitLine;
using velmar::tagSimulateNeedle;

TEST(SimulateKnitLine, TheRackingTextNamesSideDistanceAndQuarter) {
    struct Case {
        int left, quarter, distance;
        const char16_t* text;
    };
    // The quarter becomes the suffix: 1 gives *, 2 gives +, 3 gives - and 0 gives none, so left 1,
    // quarter 2, distance 3 reads L3+. A left value of 0 or 2 reads as R.
    for (const Case& c : {Case{1, 2, 3, u"L3+"}, Case{2, 0, 0, u"R0"}, Case{1, 1, 31, u"L31*"},
                          Case{0, 3, 7, u"R7-"}}) {
        tagSimulateKnitLine line;
        line.SetRacking(c.left, c.quarter, c.distance);
        EXPECT_EQ(line.GetRackingText(), QString::fromUtf16(c.text));
        // Whether 0 or 2 was set for the right side, IsRackLeft answers 2. Both answers are
        // non-zero, so callers must compare with 1 and not use the result as a bool.
        EXPECT_EQ(line.IsRackLeft(), c.left == 1 ? 1 : 2);
        EXPECT_EQ(line.GetQuarter(), c.quarter);
        EXPECT_EQ(line.GetRackDistance(), c.distance);
        EXPECT_EQ(line.IsQuarterOne(), c.quarter == 1);
    }
}

TEST(SimulateKnitLine, InitKeepsTheStartStopsAndForgetsTheRest) {
    tagSimulateKnitLine line;
    // Each member first gets a value that Init has to change or keep, so a forgotten reset shows
    // up. StartStop must still hold 7 afterwards, while EndStop goes from 9 to NoPosition and not
    // to 0.
    line.StartStop.fill(7);
    line.EndStop.fill(9);
    line.Speed = 4;
    line.SetLineFlag(velmar::LineTransferred);
    line.CopyNeedles(std::vector<tagSimulateNeedle>(3));
    line.Init(12);
    EXPECT_EQ(line.Row, 12);
    EXPECT_EQ(line.StartStop[3], 7);
    EXPECT_EQ(line.EndStop[3], velmar::NoPosition);
    EXPECT_EQ(line.Speed, 0);
    EXPECT_EQ(line.LineFlags, 0);
    EXPECT_EQ(line.NeedleCount, 0);
    EXPECT_TRUE(line.Needles().empty());
}

TEST(SimulateNeedle, ALoopOnOneBedLeavesTheOtherBedAlone) {
    tagSimulateNeedle needle;
    needle.SetLoop(0, velmar::LoopTuck);
    needle.SetLoop(1, velmar::LoopKnit);
    needle.SetFlag(velmar::FlagOldLoopFront);
    needle.SetFlag(velmar::FlagOldLoopBack);
    // Setting a loop drops the old loop mark of its own bed, which is why the marks are set after
    // the first two loops. Here only the back mark may go; bed 0 keeps both its tuck and its mark.
    needle.SetLoop(1, velmar::LoopPick);
    EXPECT_EQ(needle.GetLoop(0), velmar::LoopTuck);
    EXPECT_TRUE(needle.HasOldLoop(0));
    EXPECT_EQ(needle.GetLoop(1), velmar::LoopPick);
    EXPECT_FALSE(needle.HasOldLoop(1));

    needle.SetLink(0, 0x8005);
    needle.SetStitchNo(0, 42);
    // Clearing a bed takes its link and stitch number along with the loop, so an empty bed keeps
    // no link to a neighbour.
    needle.ClearLoop(0);
    EXPECT_EQ(needle.GetLoop(0), velmar::LoopEmpty);
    EXPECT_EQ(needle.GetLink(0), 0);
    EXPECT_EQ(needle.GetStitchNo(0), 0u);
    EXPECT_EQ(needle.GetLoop(1), velmar::LoopPick);
}

// The needles a line keeps come back exactly, whatever they hold, and a
// later change of the array they came from does not reach them.
TEST(SimulateKnitLine, KeptNeedlesComeBackExactly) {
    std::mt19937 engine(77);
    // The engine's result type may be wider than 32 bits, and a braced initialiser does not accept
    // a narrowing conversion, hence the casts here and below. The fixed seed gives the same
    // needles in every run.
    const auto random = [&engine] { return static_cast<std::uint32_t>(engine()); };
    std::vector<tagSimulateNeedle> needles(300);
    for (std::size_t i = 0; i < needles.size(); ++i) {
        tagSimulateNeedle& n = needles[i];
        if (i % 3 == 0) {  // a plain stretch: stitch numbers and links step by one
            n = {.Yarns = 4,
                 .Loops = 0x10,
                 .FrontLink = static_cast<std::uint16_t>(0x8000 + i + 1),
                 .FrontStitchNo = static_cast<std::uint32_t>(1000 + i)};
        } else {
            // Two needles out of three hold arbitrary bits in every field, so the line has to
            // store values that follow from no neighbour and may make no sense as loops or links.
            n = {.Yarns = random(),
                 .StopYarns = random(),
                 .Loops = static_cast<std::uint8_t>(random()),
                 .Flags = random(),
                 .FrontLink = static_cast<std::uint16_t>(random()),
                 .BackLink = static_cast<std::uint16_t>(random()),
                 .FrontStitchNo = random(),
                 .BackStitchNo = random()};
        }
    }
    tagSimulateKnitLine line;
    line.CopyNeedles(needles);
    // This copy is taken before the flip below, so it holds what the line was given. The line must
    // match it and not the changed array, which now differs in bit 0 of needle 5's flags.
    const std::vector<tagSimulateNeedle> kept = needles;
    needles[5].Flags ^= 1;
    EXPECT_EQ(line.NeedleCount, 300);
    EXPECT_EQ(line.Needles(), kept);
}

// The replay's needles field by field keep the bytes the records keep,
// also where stitch numbers step across 2^32 or one field's difference
// carries into the other field of its word.
TEST(SimulateKnitLine, ColumnsAreKeptAsTheirRecordsAre) {
    std::vector<tagSimulateNeedle> needles(64, {.Yarns = 4, .Loops = 0x10});
    for (std::size_t i = 0; i < needles.size(); ++i) {
        needles[i].FrontLink = static_cast<std::uint16_t>(0x8000 + i + 1);
        needles[i].FrontStitchNo = static_cast<std::uint32_t>(0xFFFFFFF0u + i);  // wraps at 16
    }
    // Front numbers 0, 2^31, 0 step by -2^32 as a whole, which the back
    // numbers 0, 0, 1 carry away: the word is as predicted.
    needles[40].FrontStitchNo = 0;
    needles[41].FrontStitchNo = 0x80000000u;
    needles[42].FrontStitchNo = 0;
    needles[42].BackStitchNo = 1;
    needles[50].Flags = 1u << velmar::FlagFall;

    velmar::NeedleColumns columns;
    // The columns are sized before they are written by index. In links and stitchNos, index 0 is
    // the front bed and index 1 the back.
    columns.Reset(needles.size());
    for (std::size_t i = 0; i < needles.size(); ++i) {
        const tagSimulateNeedle& n = needles[i];
        columns.yarns[i] = n.Yarns;
        columns.stopYarns[i] = n.StopYarns;
        columns.loops[i] = n.Loops;
        columns.flags[i] = n.Flags;
        columns.links[0][i] = n.FrontLink;
        columns.links[1][i] = n.BackLink;
        columns.stitchNos[0][i] = n.FrontStitchNo;
        columns.stitchNos[1][i] = n.BackStitchNo;
    }
    tagSimulateKnitLine fromColumns;
    fromColumns.CopyNeedles(columns);
    tagSimulateKnitLine fromRecords;
    fromRecords.CopyNeedles(needles);
    EXPECT_EQ(fromColumns.Needles(), needles);
    // Equal needles show only that nothing was lost. Equal sizes add that columns pack as tightly
    // as records do, including at the wrap and at the carry.
    EXPECT_EQ(fromColumns.HeldNeedleBytes(), fromRecords.HeldNeedleBytes());
}

TEST(SimulateKnitLine, APlainRowIsKeptInAboutAByteANeedle) {
    std::vector<tagSimulateNeedle> needles(2032);
    // Needles 16 to 2015 are worked, and 16 at each end stay empty. Links rise by one while stitch
    // numbers fall by one, starting at 49984, so a steady step has to pack well in either
    // direction.
    for (std::size_t i = 16; i < 2016; ++i) {
        needles[i] = {.Yarns = 4,
                      .Loops = 0x10,
                      .FrontLink = static_cast<std::uint16_t>(0x8000 + i + 1),
                      .FrontStitchNo = static_cast<std::uint32_t>(50000 - i)};
    }
    tagSimulateKnitLine line;
    line.CopyNeedles(needles);
    // For 2032 needles the bound is 2032 * 11 / 10 = 2235 bytes in integer arithmetic, which
    // leaves 203 bytes beyond one byte a needle.
    EXPECT_LT(line.HeldNeedleBytes(), needles.size() * 11 / 10);
    EXPECT_EQ(line.Needles(), needles);
}

// A stretch of the needles reads as that stretch of all of them: from
// inside a run of needles as predicted, from past a needle that breaks
// the run, and cut to the line's end. The reach is the farthest any valid
// link word names, whether the needles came as records or as columns.
TEST(SimulateKnitLine, AStretchOfTheNeedlesReadsAsThatStretchOfThemAll) {
    std::vector<tagSimulateNeedle> needles(600);
    for (std::size_t i = 100; i < 560; ++i) {
        needles[i] = {.Yarns = 4,
                      .Loops = 0x10,
                      .FrontLink = velmar::LinkWord(0, static_cast<int>(i + 1), false),
                      .FrontStitchNo = static_cast<std::uint32_t>(900 + i)};
    }
    needles[300].Flags = 1u << velmar::FlagFall;
    needles[301].BackLink = velmar::LinkWord(1, 250, true);  // 51 to the left
    // Taken as a position, the 5 would lie 415 needles away, so a reach of 51 shows that this word
    // was passed over.
    needles[420].BackLink = 0x7000 | 5;                      // not valid: no reach

    velmar::NeedleColumns columns;
    columns.Reset(needles.size());
    for (std::size_t i = 0; i < needles.size(); ++i) {
        // The stop yarns and back stitch numbers are not copied, as no needle here sets them. The
        // comparison below therefore also relies on Reset leaving those columns as a fresh needle
        // has them.
        columns.yarns[i] = needles[i].Yarns;
        columns.loops[i] = needles[i].Loops;
        columns.flags[i] = needles[i].Flags;
        columns.links[0][i] = needles[i].FrontLink;
        columns.links[1][i] = needles[i].BackLink;
        columns.stitchNos[0][i] = needles[i].FrontStitchNo;
    }
    tagSimulateKnitLine fromRecords;
    fromRecords.CopyNeedles(needles);
    tagSimulateKnitLine fromColumns;
    fromColumns.CopyNeedles(columns);
    for (const tagSimulateKnitLine* line : {&fromRecords, &fromColumns}) {
        EXPECT_EQ(line->LinkReach(), 51);
        // The end is exclusive and both ends are clamped to the line: -20 to 10 reads needles 0 to
        // 9, 590 to 700 reads the last ten, and 700 to 800 gives an empty stretch that starts at
        // 600.
        for (const auto& [first, last] :
             {std::pair{0, 600}, std::pair{150, 170}, std::pair{299, 302}, std::pair{301, 420},
              std::pair{-20, 10}, std::pair{590, 700}, std::pair{700, 800}}) {
            SCOPED_TRACE(testing::Message() << first << " to " << last);
            const velmar::LineNeedles stretch = line->Needles(first, last);
            const int from = std::clamp(first, 0, 600);
            const int to = std::clamp(last, 0, 600);
            // The count is that of the whole line, not of the stretch, so it stays 600 even when
            // the stretch is empty.
            EXPECT_EQ(stretch.count, 600);
            EXPECT_EQ(stretch.first, from);
            EXPECT_EQ(stretch.needles,
                      std::vector<tagSimulateNeedle>(needles.begin() + from, needles.begin() + to));
        }
    }
    tagSimulateKnitLine plain;
    plain.CopyNeedles(std::vector<tagSimulateNeedle>(40));
    EXPECT_EQ(plain.LinkReach(), 0);
}

TEST(SimulateRecords, FreshRecordsHoldNothing) {
    const velmar::tagSimulateYarnRange range;
    EXPECT_EQ(range.Yarns, 0u);
    EXPECT_EQ(range.From, -1);
    EXPECT_EQ(range.To, -1);
    EXPECT_EQ(range.First, -1);
    EXPECT_EQ(range.Last, -1);

    velmar::tagSimulateRowBitmap picture;
    picture.Line = 3;
    picture.IconSize = 1;
    picture.Bitmap = std::make_unique<QImage>(2, 2, QImage::Format_ARGB32);
    // Reset returns IconSize to 4 rather than to 0, and it also lets go of the image that the
    // record owns.
    picture.Reset();
    EXPECT_EQ(picture.Line, 0);
    EXPECT_EQ(picture.IconSize, 4);
    EXPECT_EQ(picture.Bitmap, nullptr);
}

using SimulateOptions = StartedStore;

TEST_F(SimulateOptions, LoadingTakesTheSettingsColoursAndTheCarriersColours) {
    // The setting holds red in its low byte, so 0x00332211 comes back as red 0x11, green 0x22 and
    // blue 0x33.
    SetSimulateKnitParameters(SimulateKnitTransfer, 0x00332211);
    SetSimulateKnitParameters(SimulateKnitYarnStopFix, 1);
    SetSimulateKnitParameters(SimulateKnitIcon, 2);
    velmar::tagSimulateOptions options;
    EXPECT_EQ(options.YarnStopFix, 4);
    // Carriers count from 1 but Colors from 0. The callback returns the carrier number as the red
    // part, so Colors[0] shows carrier 1 and Colors[7] carrier 8. Load also builds Tools, with a
    // text font that follows the icon setting of 2.
    options.Load([](int carrier) { return qRgb(carrier, 0, 0); });
    EXPECT_EQ(options.Colors[velmar::tagSimulateOptions::ColorTransfer], qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(options.Colors[0], qRgb(1, 0, 0));
    EXPECT_EQ(options.Colors[7], qRgb(8, 0, 0));
    EXPECT_EQ(options.NewLoopColor, qRgb(0xFF, 0xFF, 0));  // key 3's default 0x00FFFF
    EXPECT_EQ(options.YarnStopFix, 1);
    ASSERT_TRUE(options.Tools.has_value());
    EXPECT_EQ(options.Tools->TextFont.pointSize(), velmar::MetricsOf(2).TextFontSize);
    // Stop 1's default is white: its mark brush is black.
    EXPECT_EQ(options.Tools->MarkBrushes[0].color(), QColor(Qt::black));
    options.FreeTools();
    EXPECT_FALSE(options.Tools.has_value());
}

}  // namespace
