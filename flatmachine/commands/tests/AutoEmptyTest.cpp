/*
 * Checks the command that drops empty rows from a pattern and moves the rest down. The tests draw
 * a knit canvas as text, set function-line items by row, type, group and value, run the command
 * through Compress and read the new canvases from the pattern's result list. Item type 20, group 1
 * is the end mark, without which nothing is applied. The row count stays the same, as a blank row
 * comes in at the top for each one dropped.
 */
#include "flatmachine/commands/AutoEmpty.h"
#include "flatmachine/tests/CommandPattern.h"

#include <gtest/gtest.h>

namespace {

using vektest::TextRows;
using namespace velmartest;

bool Compress(CommandPattern& pattern) {
    return velmar::CompressEmptyRows(pattern.Canvases(), pattern.result);
}

// Rows 0, 1, 3 and 5 are kept and close up as rows 2 to 5, so the end mark goes from row 3 to row
// 4 while the item of row 5 stays in place.
TEST(AutoEmpty, EmptyRowsFromJustAboveTheEndMarkDownAreDroppedAndReappearAtTheTop) {
    CommandPattern pattern({"100",  //
                            "000",  // above the tested rows: stays
                            "000",  // just above the end mark: dropped
                            "110",  // the end mark's row
                            "000",  // dropped
                            "010"});
    pattern.SetItem(3, 20, 1, 1);
    pattern.SetItem(5, 15, 1, 3);
    ASSERT_TRUE(Compress(pattern));

    EXPECT_EQ(pattern.ViewTypes(), (std::vector<QString>{kKnit.toString(), kFuncLine.toString()}))
        << "blank intarsia and jacquard take no part";
    const stitchbed::BitmapInfoTag& knit = pattern.Record(kKnit);
    // Column 2 is blank in every row, so the record is two columns wide, not three.
    EXPECT_EQ(knit.rcPlace, (platform::Rect{0, 0, 2, 6}));
    EXPECT_EQ(pattern.Text(kKnit), (TextRows{"00", "00", "10", "00", "11", "01"}));
    EXPECT_EQ(pattern.Record(kFuncLine).rcPlace,
              (platform::Rect{0, 0, CommandPattern::kFuncColumns, 6}));
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(pattern.Item(15, 1), (std::vector<int>{0, 0, 0, 0, 0, 3}));
}

TEST(AutoEmpty, OnlyFunctionLineValuesFrom1To200KeepARow) {
    const struct {
        int value;
        bool kept;
    } cases[] = {{0, false}, {1, true}, {200, true}, {201, false}, {205, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        CommandPattern pattern({"1", "0", "0", "1"});
        pattern.SetItem(0, 20, 1, 1);
        // Row 1 has no knit cell, so this item alone decides whether it stays.
        pattern.SetItem(1, 15, 1, test.value);
        ASSERT_TRUE(Compress(pattern)) << "row 2 is always dropped";
        EXPECT_EQ(pattern.Text(kKnit),
                  test.kept ? (TextRows{"0", "1", "0", "1"}) : (TextRows{"0", "0", "1", "1"}));
    }
}

TEST(AutoEmpty, NothingIsAppliedWithoutAnEndMarkOrAnEmptyRow) {
    // Row 1 is empty, so only the missing end mark stops the command here.
    CommandPattern unmarked({"1", "0", "1"});
    EXPECT_FALSE(Compress(unmarked));
    CommandPattern full({"1", "1", "1"});
    full.SetItem(2, 20, 1, 1);
    EXPECT_FALSE(Compress(full));
    CommandPattern blank({"0", "0"});
    blank.SetItem(1, 20, 1, 1);
    EXPECT_FALSE(Compress(blank)) << "no pattern cells";
    EXPECT_TRUE(unmarked.result.empty() && full.result.empty() && blank.result.empty());
}

TEST(AutoEmpty, AnIntarsiaWithCellsMovesWithTheRows) {
    CommandPattern pattern({"10", "00", "00"});
    // Row 2 is blank in the knit canvas, and this cell alone keeps it: just row 1 is dropped.
    pattern.intarsia.setPixel(1, 2, 4);
    pattern.SetItem(0, 20, 1, 1);
    ASSERT_TRUE(Compress(pattern));
    EXPECT_EQ(pattern.ViewTypes(),
              (std::vector<QString>{kKnit.toString(), kIntarsia.toString(), kFuncLine.toString()}));
    EXPECT_EQ(pattern.Text(kKnit), (TextRows{"00", "10", "00"}));
    EXPECT_EQ(pattern.Text(kIntarsia), (TextRows{"00", "00", "04"}));
}

// A function line that holds nothing from 1 to 200 still moves with the
// pattern: its values above 200 are not wiped.
TEST(AutoEmpty, FunctionLineValuesAbove200MoveWithTheirRows) {
    CommandPattern pattern({"1", "0", "1"});
    // 205 still serves as the end mark, and it goes down to row 1 with its row.
    pattern.SetItem(0, 20, 1, 205);
    pattern.SetItem(2, 15, 1, 250);
    ASSERT_TRUE(Compress(pattern));
    EXPECT_EQ(pattern.Text(kKnit), (TextRows{"0", "1", "1"}));
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 205, 0}));
    EXPECT_EQ(pattern.Item(15, 1), (std::vector<int>{0, 0, 250}));
}

}  // namespace
