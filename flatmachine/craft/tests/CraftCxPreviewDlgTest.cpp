// The "Preview" dialog: its largest zoom, the stitch proportions of the
// densities and the slider with its label.
#include "flatmachine/craft/CraftCxPreviewDlg.h"
#include "flatmachine/dialogs/DlgView.h"

#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftCxPreviewDlg;

// The expected zooms come from 25.4 × dpi / density with the fraction dropped: 96 dpi at density
// 100 gives 24.38, so 24. At 192 dpi the same density gives 48.8, which stops at the cap of 32. A
// density of zero cannot be divided by and also ends at 32.
TEST(CraftCxPreviewDlg, TheLargestZoomFollowsTheScreenAndTheNeedleDensity) {
    EXPECT_EQ(CCraftCxPreviewDlg::LargestZoom(96, 100.0), 24);
    EXPECT_EQ(CCraftCxPreviewDlg::LargestZoom(96, 50.0), 32) << "48.8 is capped";
    EXPECT_EQ(CCraftCxPreviewDlg::LargestZoom(96, 0.0), 32);
    EXPECT_EQ(CCraftCxPreviewDlg::LargestZoom(192, 100.0), 32);
}

TEST(CraftCxPreviewDlg, DensitiesAreCellsPerLengthSoTheDenserRowsAreLower) {
    // Twice as many rows as needles per length: a revolution is two rows.
    const QImage picture(10, 10, QImage::Format_Indexed8);
    // The width of a cell over its height is 2 × first density / second density, here 2 × 40 / 40
    // = 2. The shorter side of the picture keeps its 10 pixels and the other one grows.
    CCraftCxPreviewDlg equal(picture, 40.0, 40.0);
    EXPECT_EQ(equal.View().DrawnSize(), QSizeF(20, 10)) << "cells twice as wide as high";
    CCraftCxPreviewDlg square(picture, 20.0, 40.0);
    EXPECT_EQ(square.View().DrawnSize(), QSizeF(10, 10));
    CCraftCxPreviewDlg tall(picture, 10.0, 40.0);
    EXPECT_EQ(tall.View().DrawnSize(), QSizeF(10, 20));
    // With a zero density there is no ratio to form, so the cells stay square.
    CCraftCxPreviewDlg none(picture, 0.0, 40.0);
    EXPECT_EQ(none.View().DrawnSize(), QSizeF(10, 10));
}

TEST(CraftCxPreviewDlg, TheSliderZoomsAndItsLabelSaysBy) {
    const QImage picture(10, 10, QImage::Format_Indexed8);
    // Density 100 at 96 dpi gives the slider the same maximum of 24 as LargestZoom does above.
    CCraftCxPreviewDlg dialog(picture, 100.0, 100.0);
    EXPECT_EQ(dialog.windowTitle(), u"Preview"_qs);
    EXPECT_EQ(dialog.Slider().minimum(), 1);
    EXPECT_EQ(dialog.Slider().maximum(), 24) << "96 dpi under the offscreen platform";
    EXPECT_EQ(dialog.ZoomLabel().text(), u"1X"_qs);
    dialog.Slider().setValue(7);
    EXPECT_EQ(dialog.ZoomLabel().text(), u"7X"_qs);
    EXPECT_EQ(dialog.View().Zoom(), 7.0F);
}

}  // namespace
