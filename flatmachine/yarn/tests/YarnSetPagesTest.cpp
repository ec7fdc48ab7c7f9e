// The yarn settings pages as the dialog's table shows and stores them.
#include "flatmachine/yarn/YarnSetPages.h"

#include <gtest/gtest.h>

namespace {

using velmar::YarnPage;
using velmar::YarnPageByte;
using velmar::YarnSetPages;

TEST(YarnSetPages, TheSystemSettingGivesTheSystemCount) {
    const struct {
        int setting;
        int systems;
    } cases[] = {{0, 2}, {1, 1}, {2, 3}, {3, 4}, {4, 2}, {5, 4}, {-1, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(velmar::YarnSystemCount(c.setting), c.systems) << c.setting;
    }
}

TEST(YarnSetPages, CellTextsAndPageBytesGoBothWays) {
    const struct {
        std::uint8_t byte;
        QString text;
    } shown[] = {
        {0x3A, u"3-A"_qs}, {0x05, u" -5"_qs}, {0x30, u"3- "_qs}, {0, u" - "_qs}, {0xFF, u"F-F"_qs}};
    for (const auto& c : shown) {
        EXPECT_EQ(velmar::YarnCellText(c.byte), c.text);
        EXPECT_EQ(velmar::YarnCellByte(c.text), c.byte) << c.text.toStdString();
    }
    const struct {
        QString text;
        std::uint8_t byte;
    } stored[] = {{u"3-a"_qs, 0x3A}, {u""_qs, 0}, {u"3-g"_qs, 0x03}, {u"12-34"_qs, 0x34}};
    for (const auto& c : stored) {
        EXPECT_EQ(velmar::YarnCellByte(c.text), c.byte) << c.text.toStdString();
    }
}

TEST(YarnSetPages, TheLabelsFillTheirNumbersWithoutFormatting) {
    EXPECT_EQ(velmar::YarnSystemHeading(1, 3), u"1\n(3)"_qs);
    EXPECT_EQ(velmar::YarnSystemHeading(3, 3), u"3\n(1)"_qs);
    EXPECT_EQ(velmar::YarnPageLabel(32), u"- 32 -"_qs);
}

TEST(YarnSetPages, TableRowsRunFromPageRowSixtyFourDown) {
    YarnSetPages pages(3);
    pages.Pages().resize(1);
    pages.Start();
    pages.Pages()[0][YarnPageByte(1, 1)] = 0x3A;
    EXPECT_EQ(pages.CellText(64, 1), u"3-A"_qs);
    pages.StoreCell(1, 2, u"3-a"_qs);
    EXPECT_EQ(pages.Pages()[0][YarnPageByte(64, 2)], 0x3A);

    pages.Pages()[0][YarnPageByte(10, 4)] = 0x12;
    pages.Pages()[0][512] = 0x77;
    pages.ClearUnusedSystems();
    EXPECT_EQ(pages.Pages()[0][YarnPageByte(10, 4)], 0);
    EXPECT_EQ(pages.Pages()[0][YarnPageByte(1, 1)], 0x3A);
    EXPECT_EQ(pages.Pages()[0][512], 0x77);
}

TEST(YarnSetPages, PagingAddsPagesUpToThirtyTwo) {
    YarnSetPages pages(2);
    pages.Start();
    ASSERT_EQ(pages.Pages().size(), 1u);
    EXPECT_FALSE(pages.CanMovePrevious());
    while (pages.CanMoveNext()) {
        pages.MoveNext();
    }
    EXPECT_EQ(pages.GetPageNumber(), 32);
    EXPECT_EQ(pages.Pages().size(), 32u);
    pages.MovePrevious();
    pages.MoveNext();
    EXPECT_EQ(pages.Pages().size(), 32u);

    pages.Pages()[30].fill(9);
    pages.Pages()[31].fill(9);
    pages.MovePrevious();
    pages.ClearCurrent();
    EXPECT_EQ(pages.Pages()[30], YarnPage{});
    EXPECT_EQ(pages.Pages()[31][1000], 9);
}

}  // namespace
