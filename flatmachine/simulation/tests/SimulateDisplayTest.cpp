/*
 * Checks the replay's picture from two sides: that needle positions turn into pixel columns and
 * back, and that a display which scrolls or reuses pictures shows the same pixels as one drawn
 * anew. The geometry tests need only a racked line. The others fill m_lines, let Shown build a
 * display that views those lines, move or change it, and compare frames rendered by Painted. Since
 * a display views m_lines without owning it, the lines must be complete before Shown is called and
 * must not be added to while that display is in use.
 */
#include "flatmachine/simulation/SimulateDisplay.h"
#include "flatmachine/simulation/SimulateGeometry.h"
#include "flatmachine/simulation/SimulateLinePainter.h"

#include "settings/groups/SimulationSettings.h"
#include "settings/tests/StartedStore.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace velmar;

// The first argument is the direction, 1 for left and 2 for right; the distance counts whole
// needles.
tagSimulateKnitLine RackedLine(int left, int quarter, int distance) {
    tagSimulateKnitLine line;
    line.SetRacking(left, quarter, distance);
    return line;
}

// The expected columns are worked out by hand. A bed that stays has needle 30 at (30 + 1) * 16 + 1
// = 497. With the front bed moving, left 2 facing gives (30 - 2) * 16 + 1 = 449, two needles for
// the distance and one for the quarter. The back bed moves the other way for the same direction:
// left 1 facing gives 32 * 16 + 1 + 16 = 529, two needles to the right of 497.
TEST(SimulateGeometry, TheMovingBedStandsOffByTheRacking) {
    struct Case {
        const char* name;
        int frontRocking, left, quarter, distance, side, position, x;
    };
    constexpr int w = 16;
    const Case cases[] = {
        {.name = "front moves, left 2 facing: front",
         .frontRocking = 1,
         .left = 1,
         .quarter = 1,
         .distance = 2,
         .side = SideFront,
         .position = 30,
         .x = (30 - 2) * w + 1},
        {.name = "front moves, left 2 facing: back stays",
         .frontRocking = 1,
         .left = 1,
         .quarter = 1,
         .distance = 2,
         .side = SideBack,
         .position = 30,
         .x = (30 + 1) * w + 1},
        {.name = "front moves, no racking: half a needle off",
         .frontRocking = 1,
         .left = 2,
         .quarter = 0,
         .distance = 0,
         .side = SideFront,
         .position = 30,
         .x = (30 + 1) * w + 1 - w / 2},
        {.name = "back moves, right 3",
         .frontRocking = 0,
         .left = 2,
         .quarter = 2,
         .distance = 3,
         .side = SideBack,
         .position = 30,
         .x = (30 + 1 - 3) * w + 1 + w / 2},
        {.name = "back moves, left 1 facing",
         .frontRocking = 0,
         .left = 1,
         .quarter = 1,
         .distance = 1,
         .side = SideBack,
         .position = 30,
         .x = (30 + 1 + 1) * w + 1 + w},
        {.name = "back moves: front stays",
         .frontRocking = 0,
         .left = 1,
         .quarter = 3,
         .distance = 5,
         .side = SideFront,
         .position = 30,
         .x = (30 + 1) * w + 1},
    };
    for (const Case& c : cases) {
        const SimulateGeometry geometry{
            .NeedleWidth = w, .BedHeight = 30, .FrontRocking = c.frontRocking};
        EXPECT_EQ(geometry.NeedleX(RackedLine(c.left, c.quarter, c.distance), c.position, c.side),
                  c.x)
            << c.name;
    }
}

// NeedleAt has to undo NeedleX. A cell runs from x to x + w - 1, and x + w already belongs to the
// next needle, so the neighbours 10 and 11 show a border that is off by one pixel. Some quarters
// shift a bed by half a needle, which is only 2 pixels at width 4, where rounding would go wrong
// first.
TEST(SimulateGeometry, EveryPixelOfACellHitsItsNeedleInEveryRacking) {
    for (const int w : {16, 10, 6, 4}) {
        for (const int frontRocking : {0, 1}) {
            const SimulateGeometry geometry{
                .NeedleWidth = w, .BedHeight = 30, .FrontRocking = frontRocking};
            for (const int left : {1, 2}) {
                for (int quarter = 0; quarter < 4; ++quarter) {
                    for (const int distance : {0, 1, 2, 7}) {
                        const tagSimulateKnitLine line = RackedLine(left, quarter, distance);
                        for (const int side : {SideBack, SideFront}) {
                            for (const int position : {10, 11, 40}) {
                                const int x = geometry.NeedleX(line, position, side);
                                for (int dx = 0; dx < w; ++dx) {
                                    ASSERT_EQ(geometry.NeedleAt(line, x + dx, side), position)
                                        << "w " << w << " rocking " << frontRocking << " left "
                                        << left << " quarter " << quarter << " distance "
                                        << distance << " side " << side << " dx " << dx;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

// A replay's worth of lines without the replay: every line holds a
// different pattern of knitted loops, so a row drawn in the wrong place shows.
class SimulateDisplayTest : public StartedStore {
protected:
    // These are the 200 needles that Shown passes as kNeedles - 32, and 32 positions more. The
    // view starts at position 16, and the tip numbers position 40 as needle 25, which is 40 - 16 +
    // 1.
    static constexpr int kNeedles = 232;

    void SetUp() override {
        StartedStore::SetUp();
        for (int i = 0; i < 200; ++i) {
            AddLine([i](int p, tagSimulateNeedle& needle) {
                if ((p + i) % 3 == 0) {
                    needle.SetLoop(0, LoopKnit);
                    needle.FrontStitchNo = static_cast<std::uint32_t>(1000 * i + p);
                }
                if ((p * 7 + i) % 5 == 0) {
                    needle.SetLoop(1, LoopTuck);
                }
            });
        }
    }

    // Calls fill once for each position with a needle in its default state, so a test sets only
    // what it wants to differ. The racking is to the left by whole needles. Adding a line can move
    // the storage of m_lines, which is why it must come before Shown.
    template <typename Fill>
    void AddLine(Fill&& fill, int racking = 0) {
        std::vector<tagSimulateNeedle> needles(kNeedles);
        for (int p = 0; p < kNeedles; ++p) {
            fill(p, needles[static_cast<std::size_t>(p)]);
        }
        tagSimulateKnitLine& line = m_lines.emplace_back();
        line.Init(static_cast<std::uint16_t>(m_lines.size()));
        line.System = 1;
        line.SetRacking(1, 0, racking);
        line.CopyNeedles(needles);
    }

    std::unique_ptr<SimulateDisplay> Shown(QSize frame = {800, 600}) {
        auto display = std::make_unique<SimulateDisplay>(
            std::span<const tagSimulateKnitLine>(m_lines.data(), m_lines.size()), kNeedles,
            kNeedles - 32, [](int carrier) { return qRgb(carrier * 30, 0, 0); },
            [](int carrier) { return carrier + 10; });
        display->SetFrameSize(frame);
        display->UpdateScrollRanges(true);
        display->RedrawPictures(0);
        return display;
    }

    // Pixels that Paint leaves alone stay magenta, so a picture that covers too little of the
    // frame differs from one that covers it all.
    static QImage Painted(const SimulateDisplay& display) {
        QImage image(display.FrameSize(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        display.Paint(painter);
        return image;
    }

    std::vector<tagSimulateKnitLine> m_lines;
};

TEST_F(SimulateDisplayTest, AScrollDrawsOnlyTheRowsThatComeIn) {
    const std::unique_ptr<SimulateDisplay> display = Shown();
    const int v = display->VisibleLines();
    ASSERT_EQ(v, 600 / 60);
    EXPECT_EQ(display->RowsDrawn(), v + 1);
    const int bottom = display->LineScrollPosition();

    ASSERT_TRUE(display->ScrollLinesTo(bottom - 1));
    EXPECT_EQ(display->FirstLine(), 1);
    EXPECT_EQ(display->RowsDrawn(), 1);
    ASSERT_TRUE(display->ScrollLinesTo(bottom - 4));
    EXPECT_EQ(display->RowsDrawn(), 3);
    ASSERT_TRUE(display->ScrollLinesTo(bottom - 4 - (v + 1)));
    EXPECT_EQ(display->RowsDrawn(), v + 1);
    ASSERT_TRUE(display->ScrollLinesTo(bottom - 2));
    EXPECT_EQ(display->RowsDrawn(), v + 1);
    ASSERT_TRUE(display->ScrollLinesTo(bottom));
    EXPECT_EQ(display->RowsDrawn(), 2);
    EXPECT_FALSE(display->ScrollLinesTo(bottom));

    // The turned pictures show what a fresh drawing at the same place shows.
    const std::unique_ptr<SimulateDisplay> fresh = Shown();
    EXPECT_EQ(Painted(*display), Painted(*fresh));
    // The first display moves by 3 lines and keeps its other rows. The second comes from 27 lines
    // away, shares no row with its last view and has to fill them all, so equal frames show that
    // the kept rows sit in the right places.
    display->ScrollLinesTo(bottom - 3);
    fresh->ScrollLinesTo(bottom - 30);
    fresh->ScrollLinesTo(bottom - 3);
    EXPECT_EQ(Painted(*display), Painted(*fresh));
}

// Each time the second display reaches the same needle from far off, so its picture owes nothing
// to the short way the first one took. The limit at the end is 4224000 bytes: twice the frame's
// 800 pixels, by 11 rows of 60, by 4 bytes a pixel.
TEST_F(SimulateDisplayTest, ScrollingAcrossTheNeedlesRedrawsOnlyPastTheDrawnPart) {
    const std::unique_ptr<SimulateDisplay> display = Shown();
    EXPECT_EQ(display->FirstNeedle(), 16);
    display->ScrollNeedlesTo(17);
    const std::unique_ptr<SimulateDisplay> fresh = Shown();
    fresh->ScrollNeedlesTo(180);
    fresh->ScrollNeedlesTo(17);
    EXPECT_EQ(Painted(*display), Painted(*fresh));

    display->ScrollNeedlesTo(display->NeedleScrollMaximum());
    fresh->ScrollNeedlesTo(0);
    fresh->ScrollNeedlesTo(display->NeedleScrollMaximum());
    EXPECT_EQ(Painted(*display), Painted(*fresh));
    // A picture of the whole needle width would be wider than the frame.
    EXPECT_LT(display->PictureBytes(), std::size_t{2} * 800 * 660 * 4);
}

TEST_F(SimulateDisplayTest, ALineScrolledOutKeepsItsPictureForTheWayBack) {
    // Half of the top line shows, so that it is drawn and kept too.
    constexpr QSize kFrame(800, 630);
    const std::unique_ptr<SimulateDisplay> display = Shown(kFrame);
    const int v = display->VisibleLines();
    const int bottom = display->LineScrollPosition();
    ASSERT_TRUE(display->Cache().empty());
    display->ScrollLinesTo(bottom - 1);
    ASSERT_EQ(display->Cache().size(), 1u);
    EXPECT_EQ(display->Cache()[0].Line, 0) << "the bottom line left the view";
    display->ScrollLinesTo(bottom);
    EXPECT_EQ(display->Cache().size(), 2u) << "and so did the top line, line " << v + 1;
    const std::unique_ptr<SimulateDisplay> fresh = Shown(kFrame);
    EXPECT_EQ(Painted(*display), Painted(*fresh)) << "the kept row is the row";

    // A kept label shows whether its line is the current one now.
    ASSERT_EQ(display->CurrentLine(), 0);
    display->ScrollLinesTo(bottom - 1);
    ASSERT_TRUE(display->SelectLine(5));
    display->ScrollLinesTo(bottom);
    fresh->SelectLine(5);
    EXPECT_EQ(Painted(*display), Painted(*fresh));
}

// The first picture draws the view alone: the first tick draws it again
// with the margins beside it, and each tick after that one line ahead.
TEST_F(SimulateDisplayTest, LinesAreDrawnAheadOneATickAndDroppedFarAway) {
    const std::unique_ptr<SimulateDisplay> display = Shown();
    const int v = display->VisibleLines();
    const QImage first = Painted(*display);
    const std::size_t viewAlone = display->PictureBytes();
    display->FillCache();
    EXPECT_TRUE(display->Cache().empty());
    EXPECT_GT(display->PictureBytes(), viewAlone);
    EXPECT_EQ(Painted(*display), first);
    display->FillCache();
    ASSERT_EQ(display->Cache().size(), 1u);
    EXPECT_EQ(display->Cache()[0].Line, v + 1);
    // With the tick above, this makes 30 ticks that could each add a line, more than the cache
    // takes, so the last ones must add nothing.
    for (int tick = 1; tick < 30; ++tick) {
        display->FillCache();
    }
    // 20 lines past the view; none before the first line.
    EXPECT_EQ(display->Cache().size(), std::size_t{SimulateDisplay::CacheTries});

    const int bottom = display->LineScrollPosition();
    display->ScrollLinesTo(bottom - 1);
    // RowsDrawn counts a row that comes in even when its picture was already in the cache.
    EXPECT_EQ(display->RowsDrawn(), 1);
    const std::unique_ptr<SimulateDisplay> fresh = Shown();
    fresh->ScrollLinesTo(bottom - 1);
    EXPECT_EQ(Painted(*display), Painted(*fresh)) << "the cached row is the row";

    display->ScrollLinesTo(bottom - 100);
    display->FillCache();
    for (const tagSimulateRowBitmap& entry : display->Cache()) {
        EXPECT_GE(entry.Line, 100 - SimulateDisplay::CacheBelow);
    }

    // Pictures made at another icon size are of no use after LoadOptions. The same tick that drops
    // them draws one line at the new size, so a single entry is left.
    SetSimulateKnitParameters(SimulateKnitIcon, 3);
    display->LoadOptions();
    display->FillCache();
    ASSERT_EQ(display->Cache().size(), 1u);
    EXPECT_EQ(display->Cache()[0].IconSize, 3);
}

// A line that a painter draws in part is drawn with the margins at once:
// near the edge of the drawn part, a painter's pixels depend on where that
// edge lies, and the margins keep them out of sight.
TEST_F(SimulateDisplayTest, ALinkAcrossTheBedsDrawsTheMarginsAtOnce) {
    m_lines.clear();
    for (int i = 0; i < 30; ++i) {
        AddLine([i](int p, tagSimulateNeedle& needle) {
            needle.SetLoop(0, LoopKnit);
            needle.FrontLink = LinkWord(i == 3 ? 1 : 0, p + 1, false);
        });
    }
    const std::unique_ptr<SimulateDisplay> display = Shown();
    display->FillCache();
    EXPECT_EQ(display->Cache().size(), 1u) << "the first tick drew a line ahead";
}

TEST_F(SimulateDisplayTest, NextErrorFindsAConflictOfTheBackBedAlone) {
    AddLine([](int p, tagSimulateNeedle& needle) {
        needle.SetFlag(FlagTransferConflictBack, p == 90);
    });
    AddLine([](int p, tagSimulateNeedle& needle) { needle.SetFlag(FlagSuspiciousFront, p == 5); });
    const std::unique_ptr<SimulateDisplay> display = Shown();
    // The two added lines have the indices 200 and 201, and the search goes on from the current
    // line. With true it finds the conflict, with false it also stops at the suspicious loop. A
    // search that finds nothing leaves the current line as it is.
    EXPECT_TRUE(display->FindNextProblem(true));
    EXPECT_EQ(display->CurrentLine(), 200);
    EXPECT_EQ(display->FirstLine(), display->LineScrollMaximum());
    EXPECT_TRUE(display->FindNextProblem(false));
    EXPECT_EQ(display->CurrentLine(), 201);
    EXPECT_FALSE(display->FindNextProblem(true));
    EXPECT_EQ(display->CurrentLine(), 201);
}

TEST_F(SimulateDisplayTest, GoingToARowKeepsTheCurrentLinesPlaceOnScreen) {
    const std::unique_ptr<SimulateDisplay> display = Shown();
    display->SelectLine(3);
    EXPECT_TRUE(display->GoToRow(51));
    EXPECT_EQ(display->CurrentLine(), 50);
    EXPECT_EQ(display->FirstLine(), 47);
    EXPECT_FALSE(display->GoToRow(5000));
    EXPECT_EQ(display->CurrentLine(), 50);
}

TEST_F(SimulateDisplayTest, TheTipNamesTheNeedleItsLastConflictItsYarnsAndItsAction) {
    AddLine(
        [](int p, tagSimulateNeedle& needle) {
            // Bit 0 of the yarn masks is carrier 1: 0b101 means carriers 1 and 3, shown as yarns
            // 11 and 13, and 0b10 is carrier 2, shown as 12. Of the two conflicts set here, the
            // tip names only the fall.
            if (p == 40) {
                needle.SetLoop(0, LoopKnit);
                needle.SetFlag(FlagYarnConflictFront);
                needle.SetFlag(FlagFall);
                needle.Yarns = 0b101;
                needle.StopYarns = 0b10;
            }
        },
        1);
    const std::unique_ptr<SimulateDisplay> display = Shown();
    display->GoToRow(201);
    const int line = 200 - display->FirstLine();
    const int w = display->Metrics().NeedleWidth;
    const SimulateGeometry& geometry = display->Geometry();
    const tagSimulateKnitLine& shown = *display->Line(200);
    // NeedleX counts from the start of the whole bed. Taking off the scrolled part and adding the
    // label's width gives the column in the frame, and the 2 pixels lead into the needle's cell.
    const int x = geometry.NeedleX(shown, 40, SideFront) + 2 + display->Metrics().LabelWidth -
                  (display->FirstNeedle() * w + 1);
    const int y = 600 - 1 - line * 60 - 5;  // the lower, front half of the line
    const std::optional<QString> tip = display->TipText({x, y});
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(*tip,
              u"Needle: 25\nfall\nYarn No: 11 13\nBad Pin Yarn No: 12\nRocking Board: L1\n"
              u"Action: Foreground Knit"_qs);
    // The empty back needle above it shows no tip.
    EXPECT_FALSE(display->TipText({x, y - 30}).has_value());
}

TEST_F(SimulateDisplayTest, ClickingALoopOutlinesItsStitchAndAnEmptyBedClearsIt) {
    const std::unique_ptr<SimulateDisplay> display = Shown();
    const int w = display->Metrics().NeedleWidth;
    const auto frontPoint = [&](int lineIndex, int position) {
        const tagSimulateKnitLine& line = *display->Line(lineIndex);
        const int x = display->Geometry().NeedleX(line, position, SideFront) + 2 +
                      display->Metrics().LabelWidth - (display->FirstNeedle() * w + 1);
        return QPoint(x, 600 - 1 - (lineIndex - display->FirstLine()) * 60 - 5);
    };
    const QImage before = Painted(*display);
    ASSERT_TRUE(display->SelectAt(frontPoint(2, 31)));  // (31 + 2) % 3 == 0: a loop
    EXPECT_EQ(display->CurrentLine(), 2);
    EXPECT_EQ(display->SelectedStitch(), 2031u);
    const QImage outlined = Painted(*display);
    EXPECT_NE(outlined, before);
    // (32 + 2) % 3 is 1, so this needle has no front loop. The click still counts as a hit, but
    // the selected stitch goes back to 0, which stands for none.
    ASSERT_TRUE(display->SelectAt(frontPoint(2, 32)));  // no loop there
    EXPECT_EQ(display->SelectedStitch(), 0u);
}

// Lines share a needle picture only when everything drawn into it is the
// same; what no needle picture shows does not keep them apart.
TEST_F(SimulateDisplayTest, LinesShareANeedlePictureOnlyWhenEverythingDrawnIsTheSame) {
    const std::unique_ptr<SimulateDisplay> display = Shown();
    const SimulateLinePainter painter(display->Options(), display->Pictures(), kNeedles);
    const PixelWindow window{.first = 257, .width = 784};
    constexpr int kShown = 40;  // a position in the window
    const auto keyOf = [&](const tagSimulateKnitLine& line) {
        return painter.KeyOf(&line, window, kNeedles - 32);
    };
    const tagSimulateKnitLine& plain = m_lines[2];
    // Makes a copy of the plain line with one thing changed. The needles are changed in a vector
    // of their own, so they have to be copied back after the change.
    const auto changed = [&](auto&& change) {
        tagSimulateKnitLine line = plain;
        std::vector<tagSimulateNeedle> needles = line.Needles();
        change(line, needles[kShown]);
        line.CopyNeedles(needles);
        return line;
    };
    struct Case {
        const char* name;
        tagSimulateKnitLine line;
        bool shares;
    };
    const Case cases[] = {
        {"the same line", changed([](auto&, auto&) {}), true},
        {"another stitch number",
         changed([](auto&, tagSimulateNeedle& n) { n.FrontStitchNo += 7; }), true},
        {"another stopped yarn", changed([](auto&, tagSimulateNeedle& n) { n.StopYarns = 4; }),
         true},
        {"another pattern row", changed([](tagSimulateKnitLine& l, auto&) { l.FrontPatRow = 9; }),
         true},
        {"a row of the same direction", changed([](tagSimulateKnitLine& l, auto&) {
             // A step of 2 keeps the row odd or even, and with it the direction; the step of 1
             // further down turns it.
             l.Row = static_cast<std::uint16_t>(l.Row + 2);
         }),
         true},
        {"a loop", changed([](auto&, tagSimulateNeedle& n) { n.SetLoop(1, LoopKnit); }), false},
        {"a yarn", changed([](auto&, tagSimulateNeedle& n) { n.Yarns = 2; }), false},
        {"a flag", changed([](auto&, tagSimulateNeedle& n) { n.SetFlag(FlagKickFront); }), false},
        {"a link",
         changed([](auto&, tagSimulateNeedle& n) { n.BackLink = LinkWord(1, kShown, true); }),
         false},
        {"a racking", changed([](tagSimulateKnitLine& l, auto&) { l.SetRacking(1, 0, 2); }), false},
        {"a quarter", changed([](tagSimulateKnitLine& l, auto&) { l.SetRacking(1, 1, 0); }), false},
        {"the transfer flag",
         changed([](tagSimulateKnitLine& l, auto&) { l.SetLineFlag(LineTransferred); }), false},
        {"the direction", changed([](tagSimulateKnitLine& l, auto&) {
             l.Row = static_cast<std::uint16_t>(l.Row + 1);
         }),
         false},
        {"a yarn stop", changed([](tagSimulateKnitLine& l, auto&) { l.EndStop[3] = kShown; }),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyOf(c.line) == keyOf(plain), c.shares) << c.name;
    }
    // A row without a line has a key too, and it must not match that of a line. Nor may the same
    // line match itself when the window starts 16 pixels further on.
    EXPECT_FALSE(painter.KeyOf(nullptr, window, kNeedles - 32) == keyOf(plain));
    EXPECT_FALSE(painter.KeyOf(&plain, {.first = 273, .width = 784}, kNeedles - 32) ==
                 keyOf(plain));
}

// Lines that repeat show one picture; a line that differs from them in a
// single needle shows its own, also when a scroll brings it into a row
// that showed the one picture.
TEST_F(SimulateDisplayTest, ALineUnlikeTheLinesAroundItShowsItsOwnPicture) {
    m_lines.clear();
    constexpr int kOdd = 11;  // just above the first picture
    for (int i = 0; i < 30; ++i) {
        AddLine([i](int p, tagSimulateNeedle& needle) {
            needle.SetLoop(0, LoopKnit);
            needle.SetLoop(1, i == kOdd && p == 40 ? LoopTuck : LoopEmpty);
        });
        // Every label the same, so that the line differs in its needle alone.
        m_lines.back().Row = 1;
    }
    const auto scrolled = [&] {
        const std::unique_ptr<SimulateDisplay> display = Shown();
        display->ScrollLinesTo(display->LineScrollPosition() - 2);
        return Painted(*display);
    };
    const QImage odd = scrolled();
    // Now all 30 lines are alike. The display that viewed the old line is gone by this time, and
    // the next call builds a new one.
    m_lines[kOdd] = m_lines[0];
    const QImage even = scrolled();
    // The line now shows second from the top, with the top row above the frame.
    const QRect band(0, 0, 800, 60);
    EXPECT_NE(odd.copy(band), even.copy(band));
    // With the band taken from the even picture, the rest must match exactly: the odd needle may
    // not show in any other row.
    QImage outside = odd;
    QPainter(&outside).drawImage(band.topLeft(), even.copy(band));
    EXPECT_EQ(outside, even);
}

// Line grounds are kept from one window to the next: a window whose
// background or rocking differs draws its own, as it would with no window
// before it.
TEST_F(SimulateDisplayTest, AWindowOfOtherOptionsDrawsItsOwnGround) {
    struct Case {
        const char* name;
        int key;
        int other, value;
        int width;  // a width of its own, so that no other window kept its grounds
    };
    const Case cases[] = {
        {.name = "background",
         .key = SimulateKnitBackground,
         .other = 0x302010,
         .value = 0x605040,
         .width = 700},
        {.name = "rocking", .key = SimulateKnitFrontRocking, .other = 0, .value = 1, .width = 740},
    };
    for (const Case& c : cases) {
        SetSimulateKnitParameters(c.key, c.value);
        // This width has not been drawn before in this test, so the picture is made with no
        // grounds to take over.
        const QImage alone = Painted(*Shown({c.width, 300}));
        // One pixel wider shows the same needles, from grounds of that width.
        SetSimulateKnitParameters(c.key, c.other);
        // Drawn only to leave grounds of this width behind, made with the other option. The next
        // window has the same width, so it would show them if the option were not compared.
        static_cast<void>(Painted(*Shown({c.width + 1, 300})));
        SetSimulateKnitParameters(c.key, c.value);
        const QImage after = Painted(*Shown({c.width + 1, 300}));
        // Away from the right edge, which the width moves.
        const QRect shared(0, 0, c.width - 40, 300);
        EXPECT_TRUE(after.copy(shared) == alone.copy(shared)) << c.name;
    }
}

}  // namespace
