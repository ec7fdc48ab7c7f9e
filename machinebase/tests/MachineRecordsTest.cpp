/*
 * Pins down the values that freshly made machine records start with and who holds the bitmaps and
 * pages they point to. Code that builds a canvas can then set just the fields it needs. Copies of
 * a bitmap record share one bitmap, while a page entry hands its page on when moved.
 */
#include "machinebase/MachineRecords.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace stitchbed;

TEST(MachineRecords, ADefaultCanvasHasNoBitmapAndAnEmptyDataRectangle) {
    const CanvasInfoTag canvas;
    EXPECT_EQ(canvas.pBitmap, nullptr);
    EXPECT_TRUE(canvas.rcData.isNull());
    EXPECT_EQ(canvas.szCanvas, QSize(0, 0));
    EXPECT_EQ(canvas.szBigGrid, QSize(0, 0));
    // Not all defaults are zero: this one starts at -1 and the two flags below at true.
    EXPECT_EQ(canvas.nReserved, -1);
    EXPECT_EQ(canvas.nFuncCount, 0);
    EXPECT_EQ(canvas.nPageCount, 0);
    EXPECT_TRUE(canvas.bCycleView);
    EXPECT_TRUE(canvas.bColorItems);
    EXPECT_TRUE(canvas.strViewType.isEmpty());
    EXPECT_TRUE(canvas.strAttachView.isEmpty());
    EXPECT_TRUE(std::all_of(canvas.funcItems.begin(), canvas.funcItems.end(), [](const auto& item) {
        return item.strFuncName.isEmpty() && item.strFuncNameLang.isEmpty() &&
               item.strTypeName.isEmpty() && item.strTypeNameLang.isEmpty();
    }));
}

TEST(MachineRecords, ADefaultBitmapInfoNamesNoViewAndCopiesShareTheBitmap) {
    BitmapInfoTag original;
    EXPECT_EQ(original.pBitmap, nullptr);
    EXPECT_EQ(original.strViewType, u"VIEW_TYPE_INVALID"_qs);
    EXPECT_EQ(original.nKind, 2);
    EXPECT_TRUE(original.rcPlace.isNull());

    original.pBitmap = std::make_shared<QImage>(4, 3, QImage::Format_Indexed8);
    original.strViewType = u"VIEW_TYPE_KNIT"_qs;
    // The rectangle has the bitmap's size: 5 - 1 = 4 columns and 5 - 2 = 3 rows.
    original.rcPlace = {1, 2, 5, 5};
    BitmapInfoTag copy = original;
    // Compares addresses, not pixels: equal images in two objects would fail here.
    EXPECT_EQ(copy.pBitmap.get(), original.pBitmap.get());
    EXPECT_EQ(copy.strViewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(copy.rcPlace, (platform::Rect{1, 2, 5, 5}));

    // The bitmap lives on with whichever copy the receiver keeps.
    original = BitmapInfoTag();
    ASSERT_NE(copy.pBitmap, nullptr);
    EXPECT_EQ(copy.pBitmap->width(), 4);
}

TEST(MachineRecords, OtherRecordsStartCleared) {
    const ColorItemDefineTag item;
    EXPECT_EQ(item.clrValue, 0u);
    EXPECT_EQ(item.clrMark, 0u);
    EXPECT_EQ(item.byFore, 0);
    EXPECT_TRUE(std::all_of(item.abyData.begin(), item.abyData.end(),
                            [](std::uint8_t byte) { return byte == 0; }));

    const ToolBarInfoTag toolBar;
    EXPECT_EQ(toolBar.strViewType, u"VIEW_TYPE_INVALID"_qs);
    EXPECT_EQ(toolBar.nCount, 0);

    const BitmapPlaceTag place;
    EXPECT_EQ(place.pBitmap, nullptr);
}

TEST(MachineRecords, AWorkPageEntryOwnsItsPageWhereverItMoves) {
    tagPageParam entry;
    entry.strPageName = u"View CNT"_qs;
    // Qt needs a QApplication before a QWidget is made, so the test program must have set one up.
    entry.pPage = std::make_unique<QWidget>();
    // Taken before the move, since afterwards entry may no longer hold the page.
    QWidget* const page = entry.pPage.get();

    tagPageParam moved = std::move(entry);
    EXPECT_EQ(moved.pPage.get(), page);
    EXPECT_EQ(moved.strPageName, u"View CNT"_qs);
}

}  // namespace
