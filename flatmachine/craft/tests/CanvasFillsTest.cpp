// The row and rectangle fills of generated canvases, on canvases whose width
// is not a multiple of 4 (so their lines lie further apart than their width)
// and with runs that reach past the canvas.
#include "flatmachine/craft/draw/CanvasFills.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

using platform::Rect;
using vektest::TextRows;
using velmar::EdgePattern;
using velmar::LockedCanvas;

using Codes = std::vector<std::uint8_t>;

// One canvas before and after a fill, written as text with one character a cell. Digits stand for
// codes 0 to 9 and letters go on from 10, so 'a' is 10 and 'g' is 16.
struct FillCase {
    const char* name;
    TextRows before;
    // The canvas comes in as const because a fill changes the cells it points at, not the view
    // itself.
    std::function<void(const LockedCanvas&)> fill;
    TextRows after;
};

// Each case gets an image of its own, so no fill sees another's cells. The whole canvas is
// compared, which also catches writes beside the intended run.
void ExpectFills(std::span<const FillCase> cases) {
    for (const FillCase& test : cases) {
        SCOPED_TRACE(test.name);
        QImage image = vektest::canvasFromText(test.before);
        // The view lasts only for this call; the comparison below reads the image itself, so the
        // fill must have written straight into it.
        test.fill(LockedCanvas::Of(image));
        EXPECT_EQ(vektest::textOfCanvas(image), test.after);
    }
}

TEST(CanvasFills, BlankFillsMarkEmptyCellsOutsideUpToTheFirstUsedOne) {
    using velmar::FillRowBlank;
    // The start column is filled when going right but not when going left: from 5, "0030000" gains
    // columns 5 and 6, while "0300000" gains only 4, 3 and 2. A leftward start of 20 is brought
    // back to the width of 7, so column 6 is filled as well.
    const FillCase cases[] = {
        {"from column 1",
         {"0000300"},
         [](auto& c) { velmar::FillRowBlankLeft(c, 0); },
         {"0ggg300"}},
        {"a used first cell",
         {"0300000"},
         [](auto& c) { velmar::FillRowBlankLeft(c, 0); },
         {"0300000"}},
        {"rightward", {"0030000"}, [](auto& c) { FillRowBlank(c, 0, 5, false); }, {"00300gg"}},
        {"rightward from 0 starts at 1",
         {"0000000"},
         [](auto& c) { FillRowBlank(c, 0, 0, false); },
         {"0gggggg"}},
        {"leftward", {"0300000"}, [](auto& c) { FillRowBlank(c, 0, 5, true); }, {"03ggg00"}},
        {"leftward from 1", {"0000000"}, [](auto& c) { FillRowBlank(c, 0, 1, true); }, {"0000000"}},
        {"leftward from 0", {"0000000"}, [](auto& c) { FillRowBlank(c, 0, 0, true); }, {"0000000"}},
        {"leftward from past the edge",
         {"0000000"},
         [](auto& c) { FillRowBlank(c, 0, 20, true); },
         {"0gggggg"}},
        {"only its own line",
         {"0000", "0000"},
         [](auto& c) { velmar::FillRowBlankLeft(c, 1); },
         {"0000", "0ggg"}},
        {"a line off the canvas",
         {"0000"},
         [](auto& c) { velmar::FillRowBlankLeft(c, 1); },
         {"0000"}},
    };
    ExpectFills(cases);
}

// The run calls take line, first column, code, count and a flag that limits them to empty or to
// used cells. A run from -2 of 4 cells covers -2 to 1, so only columns 0 and 1 change.
TEST(CanvasFills, RowRunsWriteTheirCellsOnTheCanvasOnly) {
    // Set from column -1, element 0 falls off the canvas but still counts: columns 0 to 3 take 2,
    // 3, 1, 2.
    const Codes pattern{1, 2, 3};
    // Laid from column 1, the 0 falls on column 3, which therefore keeps its 2 in both mask cases.
    // Colour 5 passes over cells holding 0 or 16, whereas colour 0 also clears the 16.
    const Codes mask{1, 1, 0, 1, 1, 1};
    const FillCase cases[] = {
        {"set",
         {"0102030"},
         [](auto& c) { velmar::SetRowPixels(c, 0, 2, 5, 3, false); },
         {"0155530"}},
        {"set only empty",
         {"0102030"},
         [](auto& c) { velmar::SetRowPixels(c, 0, 0, 5, 7, true); },
         {"5152535"}},
        {"replace only used",
         {"0102030"},
         [](auto& c) { velmar::ReplaceRowPixels(c, 0, 0, 9, 7, true); },
         {"0909090"}},
        {"replace any",
         {"0102030"},
         [](auto& c) { velmar::ReplaceRowPixels(c, 0, 1, 9, 2, false); },
         {"0992030"}},
        {"past the left edge",
         {"0102030"},
         [](auto& c) { velmar::SetRowPixels(c, 0, -2, 5, 4, false); },
         {"5502030"}},
        {"past the right edge",
         {"0102030"},
         [](auto& c) { velmar::SetRowPixels(c, 0, 5, 5, 10, false); },
         {"0102055"}},
        {"knit to ribbing, both ends in",
         {"1212123"},
         [](auto& c) { velmar::RowKnitToRibbing(c, 0, 1, 6); },
         {"1989893"}},
        {"a pattern keeps its phase past the edge",
         {"0000000"},
         [&](auto& c) { velmar::SetRowPattern(c, 0, -1, pattern, 5); },
         {"2312000"}},
        {"a mask colours drawn cells",
         {"0g32000"},
         [&](auto& c) { velmar::SetRowPixelsByMask(c, 0, 1, mask, 5); },
         {"0g52000"}},
        {"a mask clears any cell",
         {"0g32111"},
         [&](auto& c) { velmar::SetRowPixelsByMask(c, 0, 1, mask, 0); },
         {"0002000"}},
    };
    ExpectFills(cases);
}

TEST(CanvasFills, RectanglePatternsRepeatFromTheirEdgeOnEveryLine) {
    const Codes three{1, 2, 3};
    const Codes one{1};
    const Codes two{1, 2};
    const FillCase cases[] = {
        {"from the left",
         {"0000000", "0000000", "0000000"},
         [&](auto& c) {
             velmar::FillRectPattern(c, {0, 0, 7, 2}, three, false);
         },
         {"1231231", "1231231", "0000000"}},
        {"from the right ends on the last column",
         {"0000000", "0000000"},
         [&](auto& c) {
             // Seven columns are not a multiple of three, so counting back from column 6 = 3 makes
             // column 0 a 3 as well.
             velmar::FillRectPattern(c, {0, 0, 7, 2}, three, true);
         },
         {"3123123", "3123123"}},
        {"past every edge, in the phase of the whole rectangle",
         {"0000000", "0000000"},
         [&](auto& c) {
             // The phase comes from the unclipped right edge: column 8 would take 3, so column 6,
             // the last on the canvas, takes 1.
             velmar::FillRectPattern(c, {-2, 1, 9, 5}, three, true);
         },
         {"0000000", "1231231"}},
        {"in the rectangle's phase",
         {"0000000"},
         [&](auto& c) {
             velmar::FillRectPatternPhase(c, {3, 0, 7, 1}, three, false);
         },
         {"0001231"}},
        {"in the canvas's phase",
         {"0000000"},
         [&](auto& c) {
             // Column x takes element (x - 1) mod 3 wherever the rectangle starts, so column 3
             // takes element 2, a 3.
             velmar::FillRectPatternPhase(c, {3, 0, 7, 1}, three, true);
         },
         {"0003123"}},
        {"column 1 takes element 0, column 0 the last",
         {"0000000"},
         [&](auto& c) {
             velmar::FillRectPatternPhase(c, {0, 0, 7, 1}, three, true);
         },
         {"3123123"}},
        {"side columns up to the far edge",
         {"0000000"},
         [&](auto& c) {
             // The side columns are not solid: counted from the starting edge, offsets 0 to 2 are
             // filled, then 3 and 5 come out empty.
             velmar::FillRectSidePattern(c, {0, 0, 7, 1}, 7, 0, one, false);
         },
         {"1110101"}},
        {"the first keep columns stay",
         {"0000000"},
         [&](auto& c) {
             // Keeping four columns fills offset 3 too, so only offset 5 is empty. The count of 9
             // is more than the rectangle's width and stops at its edge.
             velmar::FillRectSidePattern(c, {0, 0, 7, 1}, 9, 4, one, false);
         },
         {"1111101"}},
        {"side columns from the right",
         {"0000000"},
         [&](auto& c) {
             velmar::FillRectSidePattern(c, {0, 0, 7, 1}, 7, 0, one, true);
         },
         {"1010111"}},
        {"a few side columns from the right",
         {"0000000", "0000000"},
         [&](auto& c) {
             // Offset 3 from the right is column 3, one of the gaps, so four side columns show
             // only three codes. The pattern ends on the last column, which gives 2, 1, 2.
             velmar::FillRectSidePattern(c, {0, 0, 7, 2}, 4, 0, two, true);
         },
         {"0000212", "0000212"}},
        {"a few side columns short of the far edge",
         {"0000000"},
         [&](auto& c) {
             velmar::FillRectSidePattern(c, {0, 0, 7, 1}, 3, 0, one, false);
         },
         {"1110000"}},
    };
    ExpectFills(cases);
}

// A rectangle of more cells than the caches hold is written another way;
// the cells it covers and those beside it come out the same.
TEST(CanvasFills, ALargeRectangleFillsAsASmallOneDoes) {
    // An odd width makes Qt pad each line to 2004 bytes, so a fill that stepped by the width would
    // drift one cell a line.
    constexpr int kWidth = 2003;
    constexpr int kLines = 2200;
    QImage image(kWidth, kLines, QImage::Format_Indexed8);
    image.fill(0);
    // Leaves a border on all four sides (5 columns, 2 columns, 3 lines and 1 line), so that a
    // write past any edge shows up.
    const Rect rect{5, 3, kWidth - 2, kLines - 1};
    const Codes three{1, 2, 3};
    velmar::FillRectPattern(LockedCanvas::Of(image), rect, three, true);
    for (int line = 0; line < kLines; ++line) {
        const std::uint8_t* cells = image.constScanLine(line);
        for (int x = 0; x < kWidth; ++x) {
            // The right and bottom edges are excluded. In the expected code below, x - rect.right
            // is negative inside the rectangle, and adding 3 * kWidth, a multiple of 3, makes it
            // positive without changing the remainder: column 2000 gives 6008 % 3 = 2, the last
            // element.
            const bool inside =
                x >= rect.left && x < rect.right && line >= rect.top && line < rect.bottom;
            // The last column takes the pattern's last element.
            const std::uint8_t expected =
                inside ? three[static_cast<std::size_t>((x - rect.right + 3 * kWidth) % 3)] : 0;
            // Stops at the first wrong cell; going on could report millions of them.
            ASSERT_EQ(cells[x], expected) << "line " << line << ", column " << x;
        }
    }
}

TEST(CanvasFills, EdgePatternsPutTheEdgesOnceAndRepeatTheMiddle) {
    const Codes left{1, 2};
    const Codes middle{8, 9};
    const Codes right{3};
    // Repeated over columns 1 to 5 these give 110, 8, 0, 110, 8, with the back mask's 100 at
    // either end. Cells under 100 and 110 keep their code and the others take the colour.
    const Codes masks{110, 8, 0};
    const Codes backMask{100};
    const Codes ribbing{8, 9};
    const FillCase cases[] = {
        {"with the right edge",
         {"0000000", "0000000"},
         [&](auto& c) {
             // The edges take 2 + 1 of the seven columns, which leaves four for the middle: 8, 9,
             // 8, 9.
             velmar::FillRectEdgePattern(c, {0, 0, 7, 2}, {left, middle, right, true});
         },
         {"1289893", "1289893"}},
        {"without it",
         {"0000000"},
         [&](auto& c) {
             // The right edge is passed but switched off, so the middle runs on to the last column
             // and may break off inside its pattern.
             velmar::FillRectEdgePattern(c, {0, 0, 7, 1}, {left, middle, right, false});
         },
         {"1289898"}},
        {"no room for the middle",
         {"0000000"},
         [&](auto& c) {
             velmar::FillRectEdgePattern(c, {0, 0, 3, 1}, {left, middle, right, true});
         },
         {"1230000"}},
        {"the middle starts after the left edge",
         {"0000000"},
         [&](auto& c) {
             velmar::FillRectEdgePattern(c, {1, 0, 6, 1}, {right, middle, {}, false});
         },
         {"0389890"}},
        {"a colour except under the bed masks",
         {"1234678"},
         [&](auto& c) {
             velmar::FillRectColorByCodes(c, {0, 0, 7, 1}, 5, {backMask, masks, backMask, true});
         },
         {"1255658"}},
        {"a colour except under one code",
         {"0000000"},
         [&](auto& c) {
             // The empty edges let the middle start at column 0; columns under 8 are coloured and
             // those under 9 are left as they were.
             velmar::FillRectColorExcept(c, {0, 0, 7, 1}, 5, {{}, ribbing, {}}, 9);
         },
         {"5050505"}},
    };
    ExpectFills(cases);
}

// Lines count from the top here, and the rectangle is cut to the canvas on each side it passes.
TEST(CanvasFills, ColoursFillOnlyTheLinesTheCanvasHas) {
    const FillCase cases[] = {
        {"past the last line",
         {"0000000", "0000000", "0000000"},
         [](auto& c) {
             velmar::FillRectColor(c, {1, 1, 3, 9}, 5);
         },
         {"0000000", "0550000", "0550000"}},
        {"full needle",
         {"0000000", "0000000"},
         [](auto& c) {
             velmar::FillRectFullNeedle(c, {5, -3, 12, 1});
         },
         {"00000aa", "0000000"}},
        {"wholly off the canvas",
         {"0000"},
         [](auto& c) {
             velmar::FillRectColor(c, {0, 1, 4, 3}, 5);
         },
         {"0000"}},
    };
    ExpectFills(cases);
}

using CanvasAlternate = StartedStore;

// Needs the settings store because one of the flags makes the fill depend on the double ribbing
// setting.
TEST_F(CanvasAlternate, TheCheckerboardSwapsEveryLineFromTheBottomUp) {
    // The returned fill runs later, inside ExpectFills, so it captures the arguments by value.
    const auto alternate = [](Rect rect, bool phase, bool variant, bool useSetting) {
        return [=](const LockedCanvas& c) {
            velmar::FillRectAlternate(c, rect, phase, variant, useSetting);
        };
    };
    const FillCase cases[] = {
        {"phase and variant",
         {"0000", "0000"},
         alternate({0, 0, 4, 2}, true, true, false),
         {"9898", "8989"}},
        {"variant alone",
         {"0000", "0000"},
         alternate({0, 0, 4, 2}, false, true, false),
         {"8989", "9898"}},
        {"phase alone",
         {"0000", "0000"},
         alternate({0, 0, 4, 2}, true, false, false),
         {"8989", "9898"}},
        {"neither",
         {"0000", "0000"},
         alternate({0, 0, 4, 2}, false, false, false),
         {"9898", "8989"}},
        {"knit for the second 8 without double ribbing",
         {"0000", "0000"},
         alternate({0, 0, 4, 2}, true, true, true),
         {"9191", "8989"}},
        {"lines below the canvas still count",
         {"000", "000"},
         alternate({0, 0, 3, 5}, true, true, false),
         {"898", "989"}},
    };
    ExpectFills(cases);

    // Set only after the first group has run, since its useSetting case expects the 1s that appear
    // while double ribbing is off.
    SetCraftCxParameters(CraftCxDoubleRibbing, 1);
    const FillCase doubled[] = {{"double ribbing",
                                 {"0000", "0000"},
                                 alternate({0, 0, 4, 2}, true, true, true),
                                 {"9898", "8989"}}};
    ExpectFills(doubled);
}

// Where the expected code equals the cell, the cell must stay as it is, as with 0, 1, 0, which has
// no neighbour on either side. An empty left neighbour and one holding 16 give the same result.
TEST(CanvasFills, AnEdgeCellTakesTheTransferCodeItsNeighboursCallFor) {
    const struct {
        std::uint8_t left;
        std::uint8_t cell;
        std::uint8_t right;
        int code;
    } cases[] = {
        {0, 1, 1, 71},  {16, 1, 1, 71}, {0, 1, 2, 31}, {16, 1, 3, 31}, {1, 1, 8, 61},
        {2, 1, 0, 21},  {3, 1, 1, 21},  {0, 1, 0, 1},  {8, 1, 1, 1},   {0, 2, 1, 51},
        {16, 2, 3, 51}, {0, 2, 2, 91},  {1, 2, 0, 41}, {3, 2, 2, 41},  {2, 2, 1, 81},
        {0, 2, 0, 2},   {9, 2, 1, 2},   {0, 3, 1, 71}, {16, 3, 2, 91}, {1, 3, 0, 61},
        {2, 3, 1, 81},  {3, 3, 1, 3},   {0, 3, 3, 3},  {0, 8, 1, 8},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << int{test.left} << ' ' << int{test.cell} << ' ' << int{test.right});
        QImage image = vektest::canvasFromText({"000", "000"});
        uchar* bottom = image.scanLine(1);
        bottom[0] = test.left;
        bottom[1] = test.cell;
        bottom[2] = test.right;
        // Row 0 is the bottom line, and columns count from 1, so 2 reaches the cell at index 1.
        velmar::SetEdgeTransferColor(LockedCanvas::Of(image), 0, 2);
        EXPECT_EQ(image.pixelIndex(1, 1), test.code);
        // The neighbours are only read; a change here would upset the choice for the next cell
        // along an edge.
        EXPECT_EQ(image.pixelIndex(0, 1), test.left);
        EXPECT_EQ(image.pixelIndex(2, 1), test.right);
    }

    QImage image = vektest::canvasFromText({"110", "110"});
    const LockedCanvas canvas = LockedCanvas::Of(image);
    velmar::SetEdgeTransferColor(canvas, 1, 1);
    EXPECT_EQ(image.pixelIndex(0, 0), 71)
        << "the row counts from the bottom; off the left is empty";
    // Column 0 lies left of the canvas and row 2 above its two lines, so both calls must write
    // nothing. The '?' is the 71 set before, which has no single character in the text form.
    velmar::SetEdgeTransferColor(canvas, 0, 0);
    velmar::SetEdgeTransferColor(canvas, 2, 2);
    EXPECT_EQ(vektest::textOfCanvas(image), (TextRows{"?10", "110"}));
}

}  // namespace
