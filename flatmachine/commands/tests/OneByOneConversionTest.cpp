/*
 * Checks the conversion that doubles the used knit columns into pairs of cells, the converted
 * colour on the left. A CommandPattern supplies the canvases from rows of text; a test sets
 * further cells and function-line items, converts, and reads the records that ConvertOneByOne put
 * into the pattern's result. The used area keeps its left column and grows to the right, so column
 * x of an area starting at s lands at s + 2(x - s). Function-line items can change what goes into
 * the right cell of a row and which values are doubled.
 */
#include "flatmachine/commands/OneByOneConversion.h"
#include "flatmachine/tests/CommandPattern.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using vektest::TextRows;
using velmar::ConversionOutcome;
using namespace velmartest;

// A cell value that is copied into both halves of its pair unless function-line item (2,1) of its
// row is set.
constexpr std::uint8_t kUserMicro = 130;
// A cell value that fills one half of its pair: the left by default, the right where a run shifts
// it.
constexpr std::uint8_t kShifted = 254;

ConversionOutcome Convert(CommandPattern& pattern) {
    return velmar::ConvertOneByOne(pattern.Canvases(), pattern.WholeCanvases(), pattern.result)
        .outcome;
}

TEST(OneByOneConversion, TheDoubledAreaMustFitTheKnitDataWidth) {
    const struct {
        const char* name;
        TextRows knit;
        ConversionOutcome outcome;
        int columnsNeeded = 0;
    } cases[] = {
        {"column 2, two wide, in six", {"001100"}, ConversionOutcome::Converted},
        {"column 3, two wide, in six", {"000110"}, ConversionOutcome::TooWide, 7},
        {"no knit cells", {"000000"}, ConversionOutcome::EmptyKnit},
    };
    // Two cells need four columns from where they start: 2 + 4 = 6 just fits, 3 + 4 = 7 does not.
    // Any outcome but a conversion leaves the result empty.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(test.knit);
        const velmar::ConversionResult converted =
            velmar::ConvertOneByOne(pattern.Canvases(), pattern.WholeCanvases(), pattern.result);
        EXPECT_EQ(converted.outcome, test.outcome);
        EXPECT_EQ(converted.columnsNeeded, test.columnsNeeded);
        EXPECT_EQ(pattern.result.empty(), test.outcome != ConversionOutcome::Converted);
    }
}

TEST(OneByOneConversion, EachColumnBecomesAPairWithTheConvertedCellOnTheLeft) {
    // 'v' (31) becomes 'w' (32), 'w' becomes 'y' (34); '1' has no partner.
    CommandPattern pattern({"0vw100000", "000000000"});
    pattern.knit.setPixel(4, 0, kUserMicro);
    pattern.intarsia.setPixel(2, 0, 3);
    ASSERT_EQ(Convert(pattern), ConversionOutcome::Converted);

    EXPECT_EQ(pattern.ViewTypes(), (std::vector<QString>{kKnit.toString(), kIntarsia.toString()}))
        << "no function-line value doubled; the blank jacquard takes no part";
    const stitchbed::BitmapInfoTag& knit = pattern.Record(kKnit);
    // The area starts at column 1 and holds four columns, giving a right edge of 1 + 2 * 4 = 9.
    EXPECT_EQ(knit.rcPlace, (platform::Rect{0, 0, 9, 2}));
    EXPECT_EQ(Cells(*knit.pBitmap, 0),
              (std::vector<int>{0, 32, 0, 34, 0, 1, 0, kUserMicro, kUserMicro}))
        << "a user-micro cell twice in a row without a user-micro group";
    EXPECT_EQ(pattern.Text(kKnit)[1], "000000000") << "rows below the used area stay 0";
    // Column 2 is the second of the area, so its cell moves to 1 + 2 * 1 = 3.
    EXPECT_EQ(Cells(*pattern.Record(kIntarsia).pBitmap, 0),
              (std::vector<int>{0, 0, 0, 3, 0, 0, 0, 0, 0}));

    CommandPattern guarded({"001000"});
    guarded.knit.setPixel(1, 0, kUserMicro);
    guarded.SetItem(0, 2, 1, 1);
    ASSERT_EQ(Convert(guarded), ConversionOutcome::Converted);
    EXPECT_EQ(Cells(*guarded.Record(kKnit).pBitmap, 0), (std::vector<int>{0, kUserMicro, 0, 1, 0}))
        << "a user-micro group keeps the right cell empty";
}

TEST(OneByOneConversion, RowsWiderThanABlockOfPairsPairEveryCell) {
    // 21 cells: two blocks of eight pairs and five more, a user-micro cell
    // in the last block's last pair and one in the cells after the blocks.
    std::string row;
    for (int x = 0; x < 21; ++x) {
        row += "vw1"[static_cast<std::size_t>(x % 3)];
    }
    // The padding of 21 zeros gives the 42 doubled columns exactly the width they need.
    CommandPattern pattern({row + std::string(21, '0')});
    for (const int x : {15, 19}) {
        pattern.knit.setPixel(x, 0, kUserMicro);
    }
    ASSERT_EQ(Convert(pattern), ConversionOutcome::Converted);

    std::vector<int> expected;
    for (int x = 0; x < 21; ++x) {
        const bool userMicro = x == 15 || x == 19;
        expected.push_back(userMicro ? kUserMicro
                                     : std::array{32, 34, 1}[static_cast<std::size_t>(x % 3)]);
        expected.push_back(userMicro ? kUserMicro : 0);
    }
    EXPECT_EQ(Cells(*pattern.Record(kKnit).pBitmap, 0), expected);
}

// A run of four rows of (1,3) across 20 columns: the top three set from
// column `firstSet` on, the fourth 254 in all but its last cell, which is
// set. Only the 254 cells left of `firstSet` become (0, 254).
TEST(OneByOneConversion, TheTopRowsFirstCellBoundsTheShiftedCells) {
    constexpr int kWidth = 20;
    // Bounds at and beside multiples of eight, so the shifted cells end inside a block, at its
    // edge and past the last full one; 0 shifts nothing and 19 shifts all the 254 cells.
    for (const int firstSet : {0, 1, 7, 8, 16, 19}) {
        SCOPED_TRACE(firstSet);
        TextRows rows(3, std::string(static_cast<std::size_t>(firstSet), '0') +
                             std::string(static_cast<std::size_t>(kWidth - firstSet), '1'));
        // Filling column 0 here keeps the area's left edge at 0 for each firstSet, so column x
        // becomes cells 2x and 2x + 1.
        rows.push_back(std::string(kWidth, '1'));
        for (std::string& text : rows) {
            text += std::string(kWidth, '0');
        }
        CommandPattern pattern(rows);
        for (int x = 0; x < kWidth - 1; ++x) {
            pattern.knit.setPixel(x, 3, kShifted);
        }
        for (int y = 0; y < 4; ++y) {
            pattern.SetItem(y, 1, 3, 1);
        }
        ASSERT_EQ(Convert(pattern), ConversionOutcome::Converted);

        std::vector<int> expected;
        for (int x = 0; x < kWidth - 1; ++x) {
            const bool shifted = x < firstSet;
            expected.push_back(shifted ? 0 : kShifted);
            expected.push_back(shifted ? kShifted : 0);
        }
        expected.insert(expected.end(), {1, 0});
        EXPECT_EQ(Cells(*pattern.Record(kKnit).pBitmap, 3), expected);
    }
}

// Five rows of (1,3), visited from the top: the first three doubled cell for
// cell, the fourth with its 254 cells left of theirs as (0, 254), the fifth
// with an end mark, which ends the run for it and every row below.
TEST(OneByOneConversion, TheTopRowsOfARunAreDoubledAndItsValuesToo) {
    CommandPattern pattern(TextRows(6, "01100000"));
    for (const int y : {3, 4, 5}) {
        pattern.knit.setPixel(0, y, kShifted);
        pattern.knit.setPixel(3, y, kShifted);
    }
    for (int y = 0; y < 6; ++y) {
        pattern.SetItem(y, 1, 3, 1);
        pattern.SetItem(y, 1, 5, 23);
        pattern.SetItem(y, 1, 6, 140);
    }
    pattern.SetItem(4, 20, 1, 1);
    pattern.SetItem(0, 8, 2, 5);
    ASSERT_EQ(Convert(pattern), ConversionOutcome::Converted);

    const QImage& knit = *pattern.Record(kKnit).pBitmap;
    for (const int y : {0, 1, 2}) {
        EXPECT_EQ(Cells(knit, y), (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0})) << "row " << y;
    }
    // The top row's first cell is in column 1: the 254 in column 0 lies left of it and goes right,
    // the one in column 3 stays left.
    EXPECT_EQ(Cells(knit, 3), (std::vector<int>{0, kShifted, 1, 0, 1, 0, kShifted, 0}));
    for (const int y : {4, 5}) {
        EXPECT_EQ(Cells(knit, y), (std::vector<int>{kShifted, 0, 1, 0, 1, 0, kShifted, 0}))
            << "row " << y;
    }
    EXPECT_EQ(pattern.ViewTypes(), (std::vector<QString>{kKnit.toString(), kFuncLine.toString()}));
    // Only row 3 is changed: rows 0 to 2 are the top of the run, and the end mark takes out rows 4
    // and 5.
    EXPECT_EQ(pattern.Item(1, 5), (std::vector<int>{23, 23, 23, 26, 23, 23}));
    EXPECT_EQ(pattern.Item(1, 6), (std::vector<int>{140, 140, 140, 24, 140, 140}))
        << "wrapped to a byte";
    EXPECT_EQ(pattern.Item(8, 2), (std::vector<int>{10, 0, 0, 0, 0, 0})) << "in any row";
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 0, 0, 0, 1, 0})) << "the rest as it was";
}

TEST(OneByOneConversion, RunValuesOutsideARunAreNotDoubled) {
    CommandPattern pattern(TextRows(4, "01100"));
    for (int y = 0; y < 4; ++y) {
        pattern.SetItem(y, 1, 5, 23);
    }
    // The run begins on the last row, which is one of its top three and keeps its value as well;
    // with nothing doubled, no function-line record is made.
    pattern.SetItem(3, 1, 3, 1);
    ASSERT_EQ(Convert(pattern), ConversionOutcome::Converted);
    EXPECT_EQ(pattern.Find(kFuncLine), nullptr);
}

TEST(OneByOneConversion, TheCellsOfAnotherCanvasWidenTheUsedArea) {
    CommandPattern pattern({"01000000"});
    // Knit alone would end at 1 + 2 = 3; the jacquard cell in column 2 makes the area two columns
    // wide, so the knit record reaches 1 + 4 = 5.
    pattern.jacquard.setPixel(2, 0, 7);
    ASSERT_EQ(Convert(pattern), ConversionOutcome::Converted);
    EXPECT_EQ(pattern.Record(kKnit).rcPlace, (platform::Rect{0, 0, 5, 1}));
    EXPECT_EQ(Cells(*pattern.Record(kJacquard).pBitmap, 0), (std::vector<int>{0, 0, 0, 7, 0}));
}

}  // namespace
