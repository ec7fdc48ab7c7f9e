/*
 * Checks the grid tooltip's layout arithmetic with fixed numbers, then drives two tooltip
 * controls. The layout tests need no window: they pass cell counts, a cell size and rectangles,
 * and compare the results. The control tests call the setters first and then look at what the
 * control kept or showed. The icon test runs on the StartedStore fixture because the icon size
 * comes from a stored main parameter.
 */
#include "settings/groups/MainSettings.h"
#include "settings/popups/BitmapTipLayout.h"
#include "settings/popups/BitmapToolTipCtrl.h"
#include "settings/popups/CustomToolTipCtrl.h"
#include "settings/tests/StartedStore.h"

#include <QCoreApplication>
#include <QPainter>

namespace bt = prefsmith::bitmaptip;

namespace {

TEST(BitmapTipLayout, FourByThreeAtTwelve) {
    // The sizes equal 4 * 12 + 6 and 3 * 12 + 6. Lines start at 2 and there is one more of them
    // than cells, so the last column line is at 2 + 4 * 12 = 50.
    EXPECT_EQ(bt::windowSize({4, 3}, 12), QSize(54, 42));
    const bt::GridLines grid = bt::gridLines({4, 3}, 12);
    EXPECT_EQ(grid.rowsY, (std::vector<int>{2, 14, 26, 38}));
    EXPECT_EQ(grid.columnsX, (std::vector<int>{2, 14, 26, 38, 50}));
}

TEST(BitmapTipLayout, LabelFontFollowsCellSize) {
    // The pairs sit on both sides of each change of font size, such as 12 and 13 or 27 and 28.
    // Below a cell size of 10 there is no label font.
    const std::pair<int, std::optional<int>> cases[] = {
        {9, std::nullopt}, {10, 5}, {12, 5}, {13, 6}, {16, 6}, {17, 7},
        {21, 7},           {22, 8}, {27, 8}, {28, 9}, {60, 9}};
    for (const auto& [scale, points] : cases) {
        EXPECT_EQ(bt::labelPointSize(scale), points) << scale;
    }
}

TEST(BitmapTipLayout, OnlyListedNonBlankIndicesAreLabelled) {
    // Index 0 stays unlabelled although it is listed, 6 because it is not. The mapped value picks
    // the label's colour: 1 is white, 0 is not.
    const std::map<int, int> colours{{0, 1}, {5, 1}, {7, 0}};
    EXPECT_FALSE(bt::cellLabel(0, colours));
    EXPECT_FALSE(bt::cellLabel(6, colours));
    ASSERT_TRUE(bt::cellLabel(5, colours));
    EXPECT_TRUE(bt::cellLabel(5, colours)->white);
    EXPECT_FALSE(bt::cellLabel(7, colours)->white);
    // The cell starts at 2 + 12 = 14 and 2 + 24 = 26; centring a 6 by 8 text in 12 pixels adds 3
    // and 2.
    EXPECT_EQ(bt::labelPosition(1, 2, 12, {6, 8}), QPointF(17, 28));
}

// One pixel is kept free: 750 - 60 - 1 = 689 above the cursor, 950 - 100 - 1 = 849 left of it, and
// 1000 - 100 - 1 = 899 at the right edge.
TEST(BitmapTipLayout, StaysOnTheWorkArea) {
    const QRect work(0, 0, 1000, 800);
    const QSize tip(100, 60);
    // Fits: the tooltip keeps its own place.
    EXPECT_FALSE(bt::placement({500, 400}, tip, {500, 380}, 32, work));
    // Off the bottom: above the cursor.
    EXPECT_EQ(bt::placement({500, 770}, tip, {500, 750}, 32, work), QPoint(500, 689));
    // Off the bottom and the right: above and left of the cursor.
    EXPECT_EQ(bt::placement({950, 770}, tip, {950, 750}, 32, work), QPoint(849, 689));
    // Off the right only: pushed left to end one pixel inside.
    EXPECT_EQ(bt::placement({950, 400}, tip, {950, 380}, 32, work), QPoint(899, 400));
}

QImage cells(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> palette(256);
    for (int index = 0; index < 256; ++index) {
        palette[index] = qRgb(index, 255 - index, 128);
    }
    image.setColorTable(palette);
    // In an indexed image fill and setPixel store palette indices, not colours.
    image.fill(0);
    return image;
}

TEST(BitmapToolTipCtrl, KeepsACopyAndClears) {
    prefsmith::CBitmapToolTipCtrl tip;
    QImage picture = cells(4, 3);
    tip.SetBitmap(&picture, 12);
    // Changing the source after the call shows whether the control holds its own copy; a shared
    // picture would read 9 here.
    picture.setPixel(0, 0, 9);
    EXPECT_EQ(tip.bitmap().pixelIndex(0, 0), 0);
    EXPECT_EQ(tip.scale(), 12);
    tip.SetBitmap(nullptr, 0);
    EXPECT_TRUE(tip.bitmap().isNull());
    EXPECT_EQ(tip.scale(), 0);
}

TEST(BitmapToolTipCtrl, ShowsSizedAfterTheDelayOnlyWithAPicture) {
    prefsmith::CBitmapToolTipCtrl tip;
    tip.SetDelayTime(0);
    tip.Popup({100, 100});
    QCoreApplication::processEvents();
    EXPECT_FALSE(tip.isVisible());
    const QImage picture = cells(4, 3);
    tip.SetBitmap(&picture, 12);
    tip.Popup({100, 100});
    // Even with a delay of 0 the tip needs the event loop to appear. The limit of 50 rounds ends
    // the test if it never does.
    for (int round = 0; round < 50 && !tip.isVisible(); ++round) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.size(), QSize(54, 42));
    tip.Pop();
    EXPECT_FALSE(tip.isVisible());
}

using CustomToolTip = StartedStore;

TEST_F(CustomToolTip, IconSizeFollowsTheSettingAndImagesCopyOncePerKey) {
    prefsmith::CCustomToolTipCtrl tip;
    SetMainParameters(MainIconMode, 0);
    EXPECT_EQ(tip.GetIconSize(), QSize(20, 20));
    SetMainParameters(MainIconMode, 1);
    EXPECT_EQ(tip.GetIconSize(), QSize(32, 32));

    std::vector<QPixmap> images(3, QPixmap(16, 16));
    // Key 0 stores nothing. Key 4 stores its three images the first time, and the later call with
    // one image leaves them as they are.
    tip.SetImages(0, images);
    EXPECT_EQ(tip.imageCount(), 0u);
    tip.SetImages(4, images);
    EXPECT_EQ(tip.imageCount(), 3u);
    images.resize(1);
    tip.SetImages(4, images);
    EXPECT_EQ(tip.imageCount(), 3u);

    QPixmap canvas(40, 40);
    QPainter painter(&canvas);
    EXPECT_FALSE(tip.OnDrawIcon(painter, {0, 0, 32, 32}));
    tip.SetIcon(5);
    EXPECT_TRUE(tip.OnDrawIcon(painter, {0, 0, 32, 32}));
    EXPECT_EQ(tip.GetPoint(), QPoint(-1, -1));
    tip.GetDesrciption() = u"seven"_qs;
    EXPECT_EQ(tip.GetDesrciption(), u"seven"_qs);
}

}  // namespace
