/*
 * Checks lookup by view type, removal and release on a list of bitmap records. Each test builds
 * its own list from one helper, so a removal cannot affect the next test. Ownership is followed
 * through raw pointers and the shared pointer's use count.
 */
#include "machinebase/BitmapList.h"

#include <gtest/gtest.h>

namespace {

using stitchbed::BitmapInfoTag;

// The first and third entries differ only in case, so a caseless search for the knit view matches
// both and the result shows which one wins.
std::list<BitmapInfoTag> threeBitmaps() {
    std::list<BitmapInfoTag> list;
    for (const QString& view :
         {u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_FUNC_LINE"_qs, u"view_type_knit"_qs}) {
        BitmapInfoTag entry;
        entry.pBitmap = std::make_shared<QImage>(2, 2, QImage::Format_Indexed8);
        entry.strViewType = view;
        list.push_back(entry);
    }
    return list;
}

TEST(BitmapList, FindsTheFirstEntryOfAViewWithoutRegardToCase) {
    std::list<BitmapInfoTag> list = threeBitmaps();
    const auto first = list.front().pBitmap;
    EXPECT_EQ(stitchbed::GetBitmapView(list, u"View_Type_Knit"_qs, false), first);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(stitchbed::GetBitmapView(list, u"VIEW_TYPE_JACQUARD"_qs, true), nullptr);
    EXPECT_EQ(list.size(), 3u);
}

TEST(BitmapList, RemovingHandsTheBitmapToTheCallerAndUnlinksOnlyThatEntry) {
    std::list<BitmapInfoTag> list = threeBitmaps();
    // A raw pointer adds no owner, which lets the use count below be exactly 1 once the list has
    // let go.
    const QImage* first = list.front().pBitmap.get();
    const std::shared_ptr<QImage> taken =
        stitchbed::GetBitmapView(list, u"VIEW_TYPE_KNIT"_qs, true);
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(taken.use_count(), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back().strViewType, u"view_type_knit"_qs);
}

TEST(BitmapList, ReleasingKeepsTheEntries) {
    std::list<BitmapInfoTag> list = threeBitmaps();
    // One bitmap is already null, so releasing must cope with an empty entry as well as full ones.
    list.front().pBitmap.reset();
    stitchbed::RemoveBitmapList(list);
    ASSERT_EQ(list.size(), 3u);
    for (const BitmapInfoTag& entry : list) {
        EXPECT_EQ(entry.pBitmap, nullptr);
    }
}

}  // namespace
