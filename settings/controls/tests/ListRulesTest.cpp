/*
 * Checks decisions for a list that need no widget: the look of a cell, the next cell with an
 * editor, and the size of a drop-down. Colours keep red in the lowest byte, so RGB(128, 37, 0) is
 * written 0x00002580.
 */
#include "settings/controls/ListRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using prefsmith::GridCell;
using prefsmith::ListCellLook;
using prefsmith::ListLookOptions;

TEST(ListRules, ZebraRowsAndTheBoldBlock) {
    const ListLookOptions zebra{.zebraRows = true};
    const ListCellLook even = prefsmith::listCellLook(zebra, 0, 0, false);
    EXPECT_EQ(even.text, 0x00002580u);  // RGB(128, 37, 0)
    EXPECT_EQ(even.back, 0x00F9F1FDu);  // RGB(253, 241, 249)
    const ListCellLook odd = prefsmith::listCellLook(zebra, 1, 0, false);
    EXPECT_EQ(odd.text, 0x00000000u);
    EXPECT_EQ(odd.back, 0x00FEEEC4u);  // RGB(196, 238, 254)
    EXPECT_EQ(prefsmith::listCellLook(zebra, 0, 3, true).back, 0x00E5DDE9u);
    // A negative row gets a colour as well, and not that of row 0.
    EXPECT_EQ(prefsmith::listCellLook(zebra, -3, 3, true).back, 0x00EADAB0u);
    // Without options both colours stay unset.
    EXPECT_FALSE(prefsmith::listCellLook({}, 0, 0, false).text);
    EXPECT_FALSE(prefsmith::listCellLook({}, 0, 0, false).back);

    const ListLookOptions bold{.boldBlock = true};
    EXPECT_TRUE(prefsmith::listCellLook(bold, 4, 2, false).bold);
    // Row 8 is still inside the bold block and row 9 is not; the column has to match too.
    EXPECT_TRUE(prefsmith::listCellLook(bold, 8, 2, false).bold);
    EXPECT_FALSE(prefsmith::listCellLook(bold, 9, 2, false).bold);
    EXPECT_FALSE(prefsmith::listCellLook(bold, 4, 1, false).bold);
    EXPECT_FALSE(prefsmith::listCellLook(zebra, 4, 2, false).bold);
}

TEST(ListRules, TravelsToTheNextCellWithAnEditor) {
    struct Case {
        const char* name;
        GridCell start;
        bool backwards;
        std::optional<GridCell> next;
    };
    // 3 rows of 4 columns; columns 0 and 2 have editors.
    const std::set<int> edited{0, 2};
    // Unlike the grid's travel, this search does not wrap: it stops at the first and last cell.
    // From {0, 2} it passes column 3, which has no editor, and goes on to {1, 0}.
    const Case cases[] = {
        {"on along the row", {0, 0}, false, GridCell{0, 2}},
        {"on to the next row", {0, 2}, false, GridCell{1, 0}},
        {"not past the last cell", {2, 2}, false, std::nullopt},
        {"back along the row", {1, 2}, true, GridCell{1, 0}},
        {"back to the end of the previous row", {1, 0}, true, GridCell{0, 2}},
        {"not before the first cell", {0, 0}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefsmith::nextEditorCell(c.start, c.backwards, 3, 4,
                                            [&](int column) { return edited.contains(column); }),
                  c.next);
    }
    // Moving by rows does wrap, in both directions.
    EXPECT_EQ(prefsmith::rowAbove(0, 3), 2);
    EXPECT_EQ(prefsmith::rowBelow(2, 3), 0);
}

TEST(ListRules, TheDropDownSitsHigherButNotAboveTheListAndSpansTwelveFields) {
    EXPECT_EQ(prefsmith::dropDownField(QRect(10, 30, 50, 20)), QRect(10, 28, 50, 22));
    // The top moves up by 2 where there is room; from 1 it can move just 1, and the bottom edge
    // stays put.
    EXPECT_EQ(prefsmith::dropDownField(QRect(10, 1, 50, 20)), QRect(10, 0, 50, 21));
    EXPECT_EQ(prefsmith::dropDownLines(22, 22), 11);
    // The results match eleven field heights divided by the line height and rounded down: 11 * 20
    // / 16 is 13.75, so 13.
    EXPECT_EQ(prefsmith::dropDownLines(20, 16), 13);
    // 11 / 30 would give no line at all, so the result is raised to 1.
    EXPECT_EQ(prefsmith::dropDownLines(1, 30), 1);
    EXPECT_EQ(prefsmith::dropDownLines(20, 0), 1);
}

}  // namespace
