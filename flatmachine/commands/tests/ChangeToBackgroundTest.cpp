/*
 * Checks the command that shows a pattern from its other side: cells are mirrored left to right,
 * colours are exchanged for those of the other bed, and function-line items that name a side are
 * swapped. The tests fill a small pattern, turn it and compare the canvases and items in the
 * result list. Items are addressed by type and group. Some of them also steer how cells change:
 * the weave mode decides the form of jacquard colours, the mark (3,1) the transfer codes, and a
 * run of (1,3) rows above the end mark which rows keep their codes.
 */
#include "flatmachine/commands/ChangeToBackground.h"
#include "flatmachine/tests/CommandPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using vektest::TextRows;
using namespace velmartest;

// Gives the whole canvases as the data rectangles, so a data edge is the canvas edge here. A test
// that needs a nearer edge calls TurnToBackground itself.
bool Turn(CommandPattern& pattern, bool brandMode = false) {
    return velmar::TurnToBackground(pattern.Canvases(), pattern.WholeCanvases(), brandMode,
                                    pattern.result);
}

TEST(ChangeToBackground, TheUsedAreaIsMirroredOverOneMoreColumnUnlessItReachesADataEdge) {
    const struct {
        const char* name;
        TextRows knit;
        // One past the last intarsia data column. In the third case it equals the right edge of
        // the used cells, so no column is added although the canvas has six.
        int intarsiaDataRight;
        TextRows turned;
    } cases[] = {
        // '1' and '2', '4' and '5' are each other's other-bed colours.
        {.name = "widened: the rightmost used column lands at column 1",
         .knit = {"012400", "001100"},
         .intarsiaDataRight = 6,
         .turned = {"05120", "02200"}},
        {.name = "at the knit data edge",
         .knit = {"000124"},
         .intarsiaDataRight = 6,
         .turned = {"512000"}},
        {.name = "at the intarsia data edge",
         .knit = {"012000"},
         .intarsiaDataRight = 3,
         .turned = {"120"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(test.knit);
        velmar::PatternDataRects data = pattern.WholeCanvases();
        data.intarsia.right = test.intarsiaDataRight;
        ASSERT_TRUE(velmar::TurnToBackground(pattern.Canvases(), data, false, pattern.result));
        // In the first case the used columns end at 3 and one more makes the width 5, so column x
        // lands at 4 - x: 0,1,2,4,0 is mirrored to 0,4,2,1,0 and, with the beds exchanged, becomes
        // 0,5,1,2,0.
        EXPECT_EQ(pattern.Text(kKnit), test.turned);
        const auto width = static_cast<int>(test.turned.front().size());
        EXPECT_EQ(pattern.Record(kKnit).rcPlace,
                  (platform::Rect{0, 0, width, static_cast<int>(test.knit.size())}));
        EXPECT_EQ(pattern.ViewTypes(),
                  (std::vector<QString>{kKnit.toString(), kFuncLine.toString()}))
            << "the function line comes always; blank canvases take no part";
    }
}

TEST(ChangeToBackground, IntarsiaIsMirroredAndJacquardChangesFormOnWeaveModeRows) {
    CommandPattern pattern({"0110", "0110"});
    pattern.intarsia.setPixel(1, 0, 3);
    for (const int y : {0, 1}) {
        pattern.jacquard.setPixel(1, y, 5);
        pattern.jacquard.setPixel(2, y, 125);
        pattern.SetItem(y, 14, 1, 21);
    }
    // Item (14,1) is 21, a weave mode, on both rows, so only this item tells them apart: with 5
    // the jacquard colours change form, with 19 they stay. The item itself gains 100 either way.
    pattern.SetItem(0, 14, 2, 5);
    pattern.SetItem(1, 14, 2, 19);
    ASSERT_TRUE(Turn(pattern));

    EXPECT_EQ(pattern.ViewTypes(),
              (std::vector<QString>{kKnit.toString(), kFuncLine.toString(), kIntarsia.toString(),
                                    kJacquard.toString()}));
    const QImage& intarsia = *pattern.Record(kIntarsia).pBitmap;
    EXPECT_EQ(Cells(intarsia, 0), (std::vector<int>{0, 0, 3, 0})) << "zero cells stay 0";
    const QImage& jacquard = *pattern.Record(kJacquard).pBitmap;
    EXPECT_EQ(Cells(jacquard, 0), (std::vector<int>{0, 25, 105, 0}));
    EXPECT_EQ(Cells(jacquard, 1), (std::vector<int>{0, 125, 5, 0})) << "19 keeps the form";
    EXPECT_EQ(pattern.Item(14, 2), (std::vector<int>{105, 119}));
}

TEST(ChangeToBackground, EveryJacquardColourChangesFormOnAWideWeaveModeRow) {
    // The knit cells make the used area 257 columns wide, enough to give each jacquard colour a
    // column of its own. The blank last column leaves room for the widening to 258.
    CommandPattern pattern({std::string(257, '1') + "0"});
    for (int colour = 0; colour < 256; ++colour) {
        pattern.jacquard.setPixel(colour, 0, static_cast<uint>(colour));
    }
    pattern.SetItem(0, 14, 1, 21);
    ASSERT_TRUE(Turn(pattern));

    // Mirrored over the used area widened by one column: colour c lands at 257 - c.
    const std::vector<int> turned = Cells(*pattern.Record(kJacquard).pBitmap, 0);
    ASSERT_EQ(turned.size(), 258u);
    for (int colour = 0; colour < 256; ++colour) {
        // Colours 1 to 20 gain 100 and the rest keep their remainder by 100: 20 gives 120, 21
        // stays 21, 121 gives 21 and 200 gives 0.
        const int back = colour == 0 ? 0 : colour < 21 ? colour + 100 : colour % 100;
        EXPECT_EQ(turned[static_cast<std::size_t>(257 - colour)], back) << "colour " << colour;
    }
}

TEST(ChangeToBackground, TheFunctionLineItemsSwapSides) {
    struct Item {
        std::uint32_t type;
        std::uint32_t group;
        int value;
    };
    // Each case sets its items on one row and reads back a single item. The bed switch (8,1)
    // depends on a second item: when (8,2) is set, an unset switch becomes 1 and a set one becomes
    // 0; without (8,2) it keeps its value.
    const struct {
        const char* name;
        std::vector<Item> items;
        bool brandMode;
        Item turned;
    } cases[] = {
        {"knit setting 1 to 3", {{17, 1, 1}}, false, {17, 1, 3}},
        {"knit setting 4 to 2", {{17, 2, 4}}, false, {17, 2, 2}},
        {"knit setting 5 stays", {{17, 1, 5}}, false, {17, 1, 5}},
        {"sixth knit setting outside the brand mode", {{17, 6, 3}}, false, {17, 6, 1}},
        {"sixth knit setting in the brand mode", {{17, 6, 3}}, true, {17, 6, 3}},
        {"transition side 1 to 2", {{22, 2, 1}}, false, {22, 2, 2}},
        {"transition side 7 to 1", {{22, 2, 7}}, false, {22, 2, 1}},
        {"direction 3 to 4", {{23, 1, 3}}, false, {23, 1, 4}},
        {"direction 6 to 5", {{23, 1, 6}}, false, {23, 1, 5}},
        {"direction 7 stays", {{23, 1, 7}}, false, {23, 1, 7}},
        {"bed switch set", {{8, 2, 1}}, false, {8, 1, 1}},
        {"bed switch cleared", {{8, 2, 1}, {8, 1, 4}}, false, {8, 1, 0}},
        {"bed switch without (8,2)", {{8, 1, 4}}, false, {8, 1, 4}},
        {"weave colour outside a weave mode", {{14, 1, 20}, {14, 2, 5}}, false, {14, 2, 5}},
        {"run side outside a run", {{1, 5, 3}}, false, {1, 5, 3}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The items lie on the bottom row, below the used area.
        CommandPattern pattern({"01", "00"});
        for (const Item& item : test.items) {
            pattern.SetItem(1, item.type, item.group, item.value);
        }
        ASSERT_TRUE(Turn(pattern, test.brandMode));
        // The bottom row is compared although it has no cells: items are turned on rows below the
        // used area too.
        EXPECT_EQ(pattern.Item(test.turned.type, test.turned.group),
                  (std::vector<int>{0, test.turned.value}));
    }
}

TEST(ChangeToBackground, NarrowingRowsExchangeTheirOwnTransferCodes) {
    for (const auto& [mark, turned] : {std::tuple{2, std::vector<int>{102, 101, 104, 103}},
                                       std::tuple{7, std::vector<int>{102, 101, 104, 103}},
                                       std::tuple{0, std::vector<int>{108, 107, 106, 105}},
                                       std::tuple{8, std::vector<int>{108, 107, 106, 105}}}) {
        SCOPED_TRACE(mark);
        CommandPattern pattern({"0000"});
        for (int x = 0; x < 4; ++x) {
            pattern.knit.setPixel(x, 0, static_cast<uint>(101 + x));
        }
        pattern.SetItem(0, 3, 1, mark);
        ASSERT_TRUE(Turn(pattern));
        // The row is mirrored as well, so the expected codes read from right to left. With mark 2
        // or 7, 101 and 103 change places, as do 102 and 104; with mark 0 or 8 each code gains 4,
        // so 101 in column 0 becomes 105 in column 3.
        EXPECT_EQ(Cells(*pattern.Record(kKnit).pBitmap, 0), turned);
    }
}

// Rows 1 to 7 or 2 to 7 of nine carry (1,3) above an end mark on the bottom
// row; knit cells in column 2 of a top row of the run, under a user-micro
// cell of the run's bottom row, decide which rows keep their codes.
TEST(ChangeToBackground, ALongRunAboveTheEndMarkKeepsSomeOfItsTopRows) {
    constexpr std::uint8_t kUserMicro = 130;
    const struct {
        const char* name;
        int runTop;
        bool endMark;
        std::vector<int> microRows;  // rows with a cell under the user-micro cell
        std::vector<int> kept;
    } cases[] = {
        {"seven rows keep the top row", 1, true, {}, {1}},
        {"a cell in the second row keeps the second row", 1, true, {2}, {2}},
        {"a cell in the third row keeps the third and the top row", 1, true, {3}, {1, 3}},
        {"cells in the third and fourth rows keep none", 1, true, {3, 4}, {}},
        {"six rows keep none", 2, true, {}, {}},
        {"without an end mark no run forms", 1, false, {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(TextRows(9, "110"));
        for (int y = test.runTop; y <= 7; ++y) {
            pattern.SetItem(y, 1, 3, 1);
            pattern.SetItem(y, 1, 5, 3);
        }
        if (test.endMark) {
            pattern.SetItem(8, 20, 1, 1);
        }
        // This cell also takes the used area to the canvas edge, so no column is added and each
        // turned row is as wide as its source, which the comparison below needs.
        pattern.knit.setPixel(2, 7, kUserMicro);
        for (const int y : test.microRows) {
            pattern.knit.setPixel(2, y, 1);
        }
        ASSERT_TRUE(Turn(pattern));
        const QImage& turned = *pattern.Record(kKnit).pBitmap;
        std::vector<int> kept;
        for (int y = 0; y < 9; ++y) {
            // A row that keeps its codes is only mirrored, 1,1,0 to 0,1,1, while a changed one
            // becomes 0,2,2. Equality with the reversed source therefore tells the two apart.
            std::vector<int> source = Cells(pattern.knit, y);
            std::reverse(source.begin(), source.end());
            if (Cells(turned, y) == source) {
                kept.push_back(y);
            }
        }
        EXPECT_EQ(kept, test.kept);
    }
}

TEST(ChangeToBackground, TheRunSideChangesFromTheFourthRowOfARun) {
    CommandPattern pattern(TextRows(9, "110"));
    for (int y = 1; y <= 7; ++y) {
        pattern.SetItem(y, 1, 3, 1);
        pattern.SetItem(y, 1, 5, y == 1 ? 25 : 3);
    }
    pattern.SetItem(8, 20, 1, 1);
    ASSERT_TRUE(Turn(pattern));
    // The run is counted from its bottom row: rows 7, 6 and 5 keep 3, and from row 4 upwards 3
    // becomes 13 and the 25 of row 1 becomes 5.
    EXPECT_EQ(pattern.Item(1, 5), (std::vector<int>{0, 5, 13, 13, 13, 3, 3, 3, 0}));
}

TEST(ChangeToBackground, AnEmptyKnitCanvasOrUnreadableCanvasesGiveNothing) {
    CommandPattern empty({"000"});
    // Cells on another canvas do not make up for a blank knit canvas.
    empty.intarsia.setPixel(1, 0, 3);
    EXPECT_FALSE(Turn(empty));
    CommandPattern grey({"010"});
    // The knit canvas has a cell here, so the format of the jacquard is what makes the command
    // fail.
    grey.jacquard = grey.jacquard.convertToFormat(QImage::Format_Grayscale8);
    EXPECT_FALSE(Turn(grey));
    EXPECT_TRUE(empty.result.empty() && grey.result.empty());
}

}  // namespace
