/*
 * Tests the fade's alpha values, the dialog that takes its size from a picture, and the helpers
 * that find, copy and load image files. The dialog tests build their picture in memory and call
 * the fade tick directly, so no timer is involved. They run offscreen, where a face cannot fade,
 * and one test asserts this before it relies on it. File tests work in a scratch folder.
 */
#include "settings/popups/FaceFade.h"
#include "settings/popups/ImgDialogBase.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

namespace {

TEST(FaceFade, AlphaSequences) {
    std::vector<int> expected;
    // The expected values fit a step of 255 / n + 1, closed by 255. For 25 the step is 11: 23
    // values up to 253, then 255, so 24. For 1 it is 256, which goes straight to 255. For 0 the
    // result is that of 10 steps, with a step of 26.
    for (int alpha = 11; alpha <= 253; alpha += 11) {
        expected.push_back(alpha);
    }
    expected.push_back(255);
    EXPECT_EQ(prefsmith::fadeAlphas(25), expected);
    EXPECT_EQ(prefsmith::fadeAlphas(25).size(), 24u);
    EXPECT_EQ(prefsmith::fadeAlphas(1), std::vector<int>{255});
    EXPECT_EQ(prefsmith::fadeAlphas(0),
              (std::vector<int>{26, 52, 78, 104, 130, 156, 182, 208, 234, 255}));
    prefsmith::FaceFade fade(1);
    fade.step();
    // Stepping past the end stays at 255.
    EXPECT_EQ(fade.step(), 255);
}

// A face that counts its own drawing.
class CountingFace : public prefsmith::CImgDialogBase {
public:
    using prefsmith::CImgDialogBase::CImgDialogBase;
    int drawn = 0;

protected:
    // Draws nothing and does not call the base, so the red searched for below cannot come from
    // here.
    void OnDraw(QPainter&) override { ++drawn; }
};

QImage cornersClear() {
    QImage image(300, 200, QImage::Format_ARGB32);
    // A green with a red part of only 40, which the search for the red note cannot mistake for it.
    image.fill(QColor(40, 120, 40));
    image.setPixelColor(0, 0, Qt::transparent);
    return image;
}

TEST(ImgDialogBase, TakesThePicturesSizeAndDrawsTheNote) {
    CountingFace face(cornersClear(), 1);
    EXPECT_EQ(face.size(), QSize(300, 200));
    EXPECT_TRUE(face.dragEnabled());
    face.EnableDrag(false);
    EXPECT_FALSE(face.dragEnabled());
    // grab paints the widget without showing it, and that is what calls OnDraw.
    const QImage shot = face.grab().toImage();
    EXPECT_GT(face.drawn, 0);
    bool red = false;
    for (int x = 150; x < 300 && !red; ++x) {
        for (int y = 170; y < 200 && !red; ++y) {
            const QColor colour = shot.pixelColor(x, y);
            // Thresholds instead of an exact colour, since smoothed text edges blend with the
            // picture.
            red = colour.red() > 200 && colour.green() < 80;
        }
    }
    EXPECT_TRUE(red) << "the note sits in the bottom-right corner";
}

TEST(ImgDialogBase, WithoutCompositingTheFaceIsAPlainDialog) {
    ASSERT_FALSE(prefsmith::CImgDialogBase::faceCanFade()) << "the tests run offscreen";
    prefsmith::CImgDialogBase face(cornersClear(), 0);
    face.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(face.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(face.windowOpacity(), 1.0);
    // The window is fully opaque although alpha stays at 0: without fading, alpha plays no part in
    // the display.
    EXPECT_EQ(face.alpha(), 0);
}

TEST(ImgDialogBase, AFadeStepRaisesTheAlpha) {
    prefsmith::CImgDialogBase face(cornersClear(), 0);
    // 0 steps behaves like 10, so the first tick gives 26.
    face.SetMotionSteps(0);
    face.OnFadeTick();
    EXPECT_EQ(face.alpha(), 26);
}

TEST(ImgDialogBase, AMissingPictureGivesAnEmptyFace) {
    const prefsmith::CImgDialogBase face(vektest::scratchFolder() + u"none.png"_qs);
    EXPECT_EQ(face.size(), QSize(0, 0));
}

TEST(ImgDialogUtility, FoldersFilesAndResources) {
    EXPECT_EQ(prefsmith::CImgDialogUtility::GetModulePath(u"/opt/vek/lib/Lib.so"_qs),
              u"/opt/vek/lib/"_qs);
    // A name without a folder gives an empty path, while a found folder keeps its closing slash.
    EXPECT_EQ(prefsmith::CImgDialogUtility::GetModulePath(u"Lib.so"_qs), QString());

    const QString folder = vektest::scratchFolder();
    const QString target = folder + u"out.png"_qs;
    // A failed extraction must not leave a target file behind. An empty source counts as a failure
    // too.
    EXPECT_FALSE(prefsmith::CImgDialogUtility::ExtractResourceToFile(u":/none.png"_qs, target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(prefsmith::CImgDialogUtility::IsFileExist(target));
    vektest::writeFile(folder + u"empty.png"_qs, {});
    EXPECT_FALSE(
        prefsmith::CImgDialogUtility::ExtractResourceToFile(folder + u"empty.png"_qs, target));

    ASSERT_TRUE(cornersClear().save(folder + u"face.png"_qs));
    ASSERT_TRUE(
        prefsmith::CImgDialogUtility::ExtractResourceToFile(folder + u"face.png"_qs, target));
    EXPECT_TRUE(prefsmith::CImgDialogUtility::IsFileExist(target));
    // Comparing bytes shows that the file is copied as it is and not encoded again.
    EXPECT_EQ(vektest::readFile(target), vektest::readFile(folder + u"face.png"_qs));
    EXPECT_EQ(prefsmith::CImgDialogUtility::LoadImage(target).size(), QSize(300, 200));
    EXPECT_TRUE(prefsmith::CImgDialogUtility::LoadImage(u":/none.png"_qs).isNull());
}

}  // namespace
