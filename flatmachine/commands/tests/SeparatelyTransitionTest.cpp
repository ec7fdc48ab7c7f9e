/*
 * Checks SeparatelyTransitionColumn, which turns a pattern's funcLine into a new image one pixel
 * wide and as high as the pattern. The tests put the end marks in column 20 and the values to
 * raise in column 22. Row 0 is the top, so the lowest mark is the one with the greatest y.
 */
#include "flatmachine/commands/SeparatelyTransition.h"
#include "flatmachine/tests/CommandPattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmartest::CommandPattern;

TEST(SeparatelyTransition, TheRowsUpToTheLowestEndMarkHoldAtLeastOne) {
    // With marks in rows 0 and 2, row 2 counts: rows 2 to 4 go from 0, 2, 0 to 1, 2, 1, while rows
    // 0 and 1 keep their 0 and 3.
    const struct {
        const char* name;
        std::vector<int> endMarks;
        std::vector<int> before;
        std::vector<int> after;
    } cases[] = {
        {"on the bottom row", {4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}},
        {"only the lowest counts; 2 or more stays", {0, 2}, {0, 3, 0, 2, 0}, {0, 3, 1, 2, 1}},
        {"on the top row", {0}, {0, 0, 5, 0, 0}, {1, 1, 5, 1, 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(vektest::TextRows(5, "1"));
        for (int y = 0; y < 5; ++y) {
            pattern.SetItem(y, 22, 1, test.before[static_cast<std::size_t>(y)]);
        }
        for (const int y : test.endMarks) {
            pattern.SetItem(y, 20, 1, 1);
        }
        const QImage column = velmar::SeparatelyTransitionColumn(pattern.funcLine);
        ASSERT_EQ(column.size(), QSize(1, 5));
        EXPECT_EQ(column.colorTable(), pattern.funcLine.colorTable());
        std::vector<int> after;
        for (int y = 0; y < 5; ++y) {
            after.push_back(column.pixelIndex(0, y));
        }
        EXPECT_EQ(after, test.after);
    }
}

TEST(SeparatelyTransition, WithoutAnEndMarkThereIsNothingToPaste) {
    CommandPattern pattern(vektest::TextRows(3, "1"));
    pattern.SetItem(1, 22, 1, 0);
    // A null image, not an unchanged column, stands for nothing to paste.
    EXPECT_TRUE(velmar::SeparatelyTransitionColumn(pattern.funcLine).isNull());
}

}  // namespace
