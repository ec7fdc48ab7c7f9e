/*
 * Checks that marking a yarn sets its expansion to 16 only the first time, and that clearing it
 * restores the table's initial state.
 */
#include "compiler/records/YarnExpand.h"

#include <gtest/gtest.h>

using compile::tagYarnExpand;

TEST(YarnExpand, AYarnIsMarkedForExpansionOnce) {
    tagYarnExpand table;
    table.MarkYarn(3);
    EXPECT_EQ(table.used[3], 1);
    EXPECT_EQ(table.expand[3], 16);
    table.expand[3] = 12;
    table.MarkYarn(3);
    EXPECT_EQ(table.expand[3], 12);
    table.extra1[3] = 5;
    table.ClearYarn(3);
    table.MarkYarn(tagYarnExpand::kYarns);  // beyond the table: nothing
    EXPECT_EQ(table, tagYarnExpand{});
}
