// The level conversion, the Shima colour numbers, renumbering and the
// import's placement and filters.
#include "app/pictures/LevelConversion.h"
#include "app/pictures/PictureFiles.h"
#include "app/pictures/PicturePreview.h"
#include "app/pictures/ShimaColors.h"
#include "app/views/PicView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tarvex {
namespace {

// What mode 0 gives: six thresholds that are all marked as not in use.
constexpr LevelThresholds kUnused{-1, -1, -1, -1, -1, -1};

TEST(LevelThresholds, ModesPlaceTheirThresholdsAroundTheReferenceGrey) {
    struct Case {
        const char* name;
        int mode;
        LevelSliders sliders;
        handykit::PixelFormat format;
        int grey;
        LevelThresholds thresholds;
    };
    for (const Case& c : {
             Case{.name = "two levels from the starting sliders",
            .mode = 1,
            .sliders = StartingSliders(1),
            .format = handykit::PixelFormat::Rgb24,
            .grey = 38,
            .thresholds = {38, -1, -1, -1, -1, -1}},
             {.name = "seven levels",
             .mode = 6,
             .sliders = {64, 128, 192},
             .format = handykit::PixelFormat::Rgb24,
             .grey = 116,
             .thresholds = {33, 66, 99, 136, 176, 216}},
             {.name = "565 scales the sliders to its components",
             .mode = 6,
             .sliders = {64, 128, 192},
             .format = handykit::PixelFormat::Rgb565,
             .grey = 23,
             .thresholds = {6, 13, 19, 56, 122, 189}},
             {.name = "1555 scales every slider by 8",
             .mode = 1,
             .sliders = {128, 0, 0},
             .format = handykit::PixelFormat::Argb1555,
             .grey = 4,
             .thresholds = {4, -1, -1, -1, -1, -1}},
             {.name = "three levels",
             .mode = 2,
             .sliders = StartingSliders(2),
             .format = handykit::PixelFormat::Rgb32,
             .grey = 125,
             .thresholds = {62, 190, -1, -1, -1, -1}},
         }) {
        // The thresholds are worked out from the grey just computed, not from the expected one, so
        // a wrong grey can fail both checks of a case.
        const int grey = GetReferenceGray(c.format, c.sliders);
        EXPECT_EQ(grey, c.grey) << c.name;
        EXPECT_EQ(ThresholdsOf(c.mode, grey), c.thresholds) << c.name;
    }
    // Four levels put the middle threshold on the reference grey itself. The others lie halfway
    // down to 0, at 50, and halfway up to 256, at 178.
    EXPECT_EQ(ThresholdsOf(3, 100), (LevelThresholds{50, 100, 178, -1, -1, -1}));
    EXPECT_EQ(ThresholdsOf(0, 100), kUnused) << "mode 0 converts nothing";
}

// Checks both sides of the thresholds: a grey equal to one already has the higher level, so 49 is
// level 1 and 50 is level 2. The four-level set also has three entries of -1. These must be
// skipped, because even grey 0 is above -1 and would otherwise come out as level 7.
TEST(LevelIndex, TheHighestThresholdReachedPicksTheLevel) {
    const LevelThresholds four = ThresholdsOf(3, 100);
    const LevelThresholds seven{33, 66, 99, 136, 176, 216};
    struct Case {
        int grey;
        const LevelThresholds& thresholds;
        int level;
    };
    for (const Case& c : {Case{0, four, 1},
                          {49, four, 1},
                          {50, four, 2},
                          {100, four, 3},
                          {177, four, 3},
                          {178, four, 4},
                          {255, four, 4},
                          {215, seven, 6},
                          {216, seven, 7},
                          {255, seven, 7}}) {
        EXPECT_EQ(GetLevelIndex(c.grey, c.thresholds), c.level) << "grey " << c.grey;
    }
}

// One pixel of `format` in `bytes`, converted with `thresholds`.
int LevelOf(handykit::PixelFormat format, std::vector<std::uint8_t> bytes,
            const LevelThresholds& thresholds) {
    // With a single pixel the row length is the number of bytes given, 2 for the 16-bit formats
    // and 3 or 4 for the others.
    const handykit::RawPicture picture{format, 1, 1, static_cast<qsizetype>(bytes.size()), bytes};
    const QImage levels = ConvertToLevels(picture, thresholds, {1, 1});
    EXPECT_EQ(levels.format(), QImage::Format_Indexed8);
    // No level is -1, so a refused conversion shows up as a mismatch in the calling test instead
    // of reading a pixel of a null picture.
    return levels.isNull() ? -1 : levels.pixelIndex(0, 0);
}

TEST(ConvertToLevels, EachFormatGivesItsComponentsToTheGrey) {
    // The threshold 38 lies between the grey of red 200, which is 59, and that of blue 200, which
    // is 22. Swapping red and blue would therefore change the level.
    const LevelThresholds two{38, -1, -1, -1, -1, -1};
    // These thresholds are 50, 100 and 178. Full cyan leaves green and blue at 255, whose grey of
    // 178 just reaches the last one; adding full magenta leaves blue alone, grey 29, which is
    // level 1.
    const LevelThresholds four = ThresholdsOf(3, 100);
    // For grey 23 the thresholds are 6, 13, 19, 56, 122 and 189. Full 565 red is 31 x 0.299, grey
    // 9 and level 2; full green is 63 x 0.587, grey 36 and level 4. Components widened to 8 bits
    // would land higher.
    const LevelThresholds seven565 = ThresholdsOf(6, 23);
    struct Case {
        const char* name;
        handykit::PixelFormat format;
        std::vector<std::uint8_t> bytes;
        const LevelThresholds& thresholds;
        int level;
    };
    for (const Case& c : {
             Case{"white 24-bit", handykit::PixelFormat::Rgb24, {255, 255, 255}, two, 2},
             {"black 24-bit", handykit::PixelFormat::Rgb24, {0, 0, 0}, two, 1},
             {"24-bit is stored blue first", handykit::PixelFormat::Rgb24, {0, 0, 200}, two, 2},
             {"32-bit red 200 is grey 59", handykit::PixelFormat::Rgb32, {0, 0, 200, 0}, two, 2},
             {"32-bit blue 200 is grey 22",
              handykit::PixelFormat::Argb32,
              {200, 0, 0, 255},
              two,
              1},
             {"565 red at its 5 bits is grey 9",
              handykit::PixelFormat::Rgb565,
              {0x00, 0xF8},
              seven565,
              2},
             {"565 green at its 6 bits is grey 36",
              handykit::PixelFormat::Rgb565,
              {0xE0, 0x07},
              seven565,
              4},
             {"1555 with its alpha bit alone is black",
              handykit::PixelFormat::Argb1555,
              {0x00, 0x80},
              two,
              1},
             {"555 red at its 5 bits", handykit::PixelFormat::Rgb555, {0x00, 0x7C}, seven565, 2},
             {"CMYK without ink is white", handykit::PixelFormat::Cmyk32, {0, 0, 0, 0}, four, 4},
             {"CMYK full cyan keeps green and blue",
              handykit::PixelFormat::Cmyk32,
              {255, 0, 0, 0},
              four,
              4},
             {"CMYK full cyan and magenta",
              handykit::PixelFormat::Cmyk32,
              {255, 255, 0, 0},
              four,
              1},
             {"CMYK full black", handykit::PixelFormat::Cmyk32, {0, 0, 0, 255}, four, 1},
         }) {
        EXPECT_EQ(LevelOf(c.format, c.bytes, c.thresholds), c.level) << c.name;
    }
}

TEST(ConvertToLevels, ScalesFirstAndRefusesWhatItCannotRead) {
    const std::vector<std::uint8_t> blackWhite{0, 0, 0, 255, 255, 255};
    const handykit::RawPicture picture{handykit::PixelFormat::Rgb24, 2, 1, 6, blackWhite};
    const LevelThresholds two{38, -1, -1, -1, -1, -1};

    // Doubling the width gives each source pixel two columns, and the second row repeats the only
    // source row.
    const QImage wider = ConvertToLevels(picture, two, {4, 2});
    ASSERT_EQ(wider.size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ((std::vector{wider.pixelIndex(0, y), wider.pixelIndex(1, y),
                               wider.pixelIndex(2, y), wider.pixelIndex(3, y)}),
                  (std::vector{1, 1, 2, 2}));
    }
    // One column for two source pixels takes the left one, which is black.
    const QImage narrower = ConvertToLevels(picture, two, {1, 1});
    EXPECT_EQ(narrower.pixelIndex(0, 0), 1);

    EXPECT_TRUE(ConvertToLevels(picture, two, {0, 1}).isNull()) << "new width 0";
    EXPECT_TRUE(ConvertToLevels(picture, two, {2, 0}).isNull()) << "new height 0";
    // Two rows of 6 bytes need 12, but the buffer holds 6. The conversion must return a null
    // picture and not read on past the end.
    const handykit::RawPicture shortBuffer{handykit::PixelFormat::Rgb24, 2, 2, 6, blackWhite};
    EXPECT_TRUE(ConvertToLevels(shortBuffer, two, {2, 2}).isNull());
    // Indexed pixels are colour numbers with no components to weigh, so there is no grey to
    // classify.
    const std::vector<std::uint8_t> codes{1, 2};
    EXPECT_TRUE(
        ConvertToLevels({handykit::PixelFormat::Indexed8, 2, 1, 2, codes}, two, {2, 1}).isNull())
        << "no direct colour";
}

// Every colour of a 24- and a 32-bit picture against the grey as doubles
// give it, the thresholds of several modes placing levels on greys whose
// weighted sums meet a multiple of 1000 exactly.
TEST(ConvertToLevels, EveryColourGetsTheLevelOfItsGrey) {
    // 4096 x 4096 is 2 to the power of 24, one pixel for every 24-bit colour. The target has the
    // same size, so scaling leaves each colour at its place.
    constexpr int kSide = 4096;
    for (const std::size_t cellBytes : {std::size_t{3}, std::size_t{4}}) {
        // Filled with 0xFF, so the fourth byte of a 32-bit pixel is not zero. It has to stay out
        // of the grey.
        std::vector<std::uint8_t> bytes(std::size_t{kSide} * kSide * cellBytes, 0xFF);
        for (std::size_t colour = 0; colour < std::size_t{kSide} * kSide; ++colour) {
            std::uint8_t* pixel = bytes.data() + colour * cellBytes;
            // The counter's low byte is blue, the next green and the third red; the casts cut away
            // the higher bits.
            pixel[0] = static_cast<std::uint8_t>(colour);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour >> 16);
        }
        const handykit::RawPicture picture{
            cellBytes == 3 ? handykit::PixelFormat::Rgb24 : handykit::PixelFormat::Rgb32, kSide,
            kSide, kSide * static_cast<qsizetype>(cellBytes), bytes};
        for (const LevelThresholds& thresholds : {ThresholdsOf(6, 116), ThresholdsOf(5, 4),
                                                  ThresholdsOf(1, 128), ThresholdsOf(6, 255)}) {
            const QImage levels = ConvertToLevels(picture, thresholds, {kSide, kSide});
            ASSERT_FALSE(levels.isNull());
            int wrong = 0;
            for (int y = 0; y < kSide; ++y) {
                const uchar* level = levels.constScanLine(y);
                const std::uint8_t* pixel =
                    bytes.data() + std::size_t{kSide} * cellBytes * static_cast<std::size_t>(y);
                for (int x = 0; x < kSide; ++x, pixel += cellBytes) {
                    // The sum is cut to a whole number, not rounded: red 200 alone gives 59.8 and
                    // counts as 59.
                    const int grey =
                        static_cast<int>(0.299 * pixel[2] + 0.587 * pixel[1] + 0.114 * pixel[0]);
                    // Differences are counted and reported once per threshold set, since a check
                    // per pixel could print millions of messages.
                    wrong += level[x] != GetLevelIndex(grey, thresholds) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << cellBytes << " bytes, lowest threshold " << thresholds[0];
        }
    }
}

TEST(ConvertToLevels, QtPicturesConvertThroughTheirPixels) {
    QImage picture(3, 1, QImage::Format_RGB16);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    picture.setPixel(2, 0, qRgb(0, 255, 0));
    // RawPictureOf can come back empty, so the test stops here before the value is used.
    const std::optional<handykit::RawPicture> raw = handykit::RawPictureOf(picture);
    ASSERT_TRUE(raw);
    // Grey 49 is also the highest a 565 picture can reach. The fourth threshold is 56, so white
    // and green share level 4.
    const QImage levels = ConvertToLevels(*raw, ThresholdsOf(6, 23), picture.size());
    // Grey 0, 49 and 36 of the 565 components.
    EXPECT_EQ(
        (std::vector{levels.pixelIndex(0, 0), levels.pixelIndex(1, 0), levels.pixelIndex(2, 0)}),
        (std::vector{1, 4, 4}));
}

TEST(ShimaColors, NumbersBelow128AreTranslatedAndTheRestKept) {
    QImage picture(4, 1, QImage::Format_Indexed8);
    picture.setColorCount(256);
    // One number from each group: 4 and 11 change, 200 lies above the table, and 127 is its last
    // entry, which maps to itself.
    const std::array<std::uint8_t, 4> numbers{4, 11, 200, 127};
    std::copy(numbers.begin(), numbers.end(), picture.scanLine(0));
    TranslateShimaColors(picture);
    EXPECT_EQ((std::vector{picture.pixelIndex(0, 0), picture.pixelIndex(1, 0),
                           picture.pixelIndex(2, 0), picture.pixelIndex(3, 0)}),
              (std::vector{28, 4, 200, 127}));
    // 80 and 111 check the start and the end of two rows of the table, where a lost or added entry
    // would shift the result.
    EXPECT_EQ(ShimaColorCode(80), 100);
    EXPECT_EQ(ShimaColorCode(111), 4);
}

TEST(RenumberColors, CodesAreNumberedInTheOrderFirstMet) {
    QImage picture(3, 2, QImage::Format_Indexed8);
    picture.setColorCount(256);
    // The two rows are read as one sequence: 7 becomes 1, 3 becomes 2, 0 becomes 3 and 9 becomes
    // 4. The 3 in the second row keeps the number it got in the first, and code 0 is numbered like
    // the others.
    const std::array<std::uint8_t, 3> first{7, 7, 3};
    const std::array<std::uint8_t, 3> second{0, 3, 9};
    std::copy(first.begin(), first.end(), picture.scanLine(0));
    std::copy(second.begin(), second.end(), picture.scanLine(1));
    ASSERT_TRUE(CPicView::RenumberColors(picture));
    EXPECT_EQ(
        (std::vector{picture.pixelIndex(0, 0), picture.pixelIndex(1, 0), picture.pixelIndex(2, 0),
                     picture.pixelIndex(0, 1), picture.pixelIndex(1, 1), picture.pixelIndex(2, 1)}),
        (std::vector{1, 1, 2, 3, 2, 4}));

    // All 256 codes occur here, but the numbers from 1 to 255 serve only 255 of them.
    QImage all(256, 1, QImage::Format_Indexed8);
    all.setColorCount(256);
    for (int x = 0; x < 256; ++x) {
        all.scanLine(0)[x] = static_cast<std::uint8_t>(255 - x);
    }
    const QImage before = all;
    EXPECT_FALSE(CPicView::RenumberColors(all)) << "256 codes cannot be numbered from 1";
    EXPECT_EQ(all, before) << "a refused picture stays as it was";
    // Leaving out the last column removes code 0. The remaining 255 codes just fit, and the last
    // one met gets number 255.
    QImage fewer = all.copy(0, 0, 255, 1);
    EXPECT_TRUE(CPicView::RenumberColors(fewer));
    EXPECT_EQ(fewer.pixelIndex(254, 0), 255);
}

TEST(ImportPlacement, KindZeroLandsAtTheTopAndOthersAtTheDataBottom) {
    // A bitmap of 100 rows on 120 data rows starts at row 20 so that its lower edge meets the
    // data's.
    EXPECT_EQ(ImportRect(2, {40, 100}, 120), (platform::Rect{0, 20, 40, 120}));
    EXPECT_EQ(ImportRect(0, {40, 100}, 120), (platform::Rect{0, 0, 40, 100}));
    EXPECT_EQ(ImportRect(1, {40, 100}, 120), (platform::Rect{0, 20, 40, 120}))
        << "kinds without a rule of their own go to the bottom";
}

TEST(ImportFilter, PairsBecomeQtFiltersThatMatchEitherCase) {
    EXPECT_EQ(QtFileFilter(u"Knit Bitmap Files (*.BMP;*.DAT)|*.BMP;*.DAT||"_qs),
              u"Knit Bitmap Files (*.BMP *.bmp *.DAT *.dat)"_qs);
    // The second pattern is already in lower case and appears once. Its description has no bracket
    // and stays whole.
    EXPECT_EQ(QtFileFilter(u"A (*.A)|*.A|B|*.b||"_qs), u"A (*.A *.a)\nB (*.b)"_qs);
    EXPECT_EQ(QtFileFilter({}), QString());
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

TEST(PicturePreview, SmallPicturesKeepTheirSizeAndLargeOnesShrinkToFitCentred) {
    PicturePreview preview;
    // The area within the frame, 200 x 200 pixels.
    const QRect inside = preview.rect().adjusted(1, 1, -1, -1);
    preview.SetPicture(QImage(50, 40, QImage::Format_RGB32));
    EXPECT_EQ(preview.PictureRect().size(), QSize(50, 40));
    EXPECT_EQ(preview.PictureRect().center(), inside.center());
    // The width decides: 1000 shrinks to 200, a fifth, and the height of 500 follows to 100.
    preview.SetPicture(QImage(1000, 500, QImage::Format_RGB32));
    EXPECT_EQ(preview.PictureRect().width(), inside.width());
    EXPECT_EQ(preview.PictureRect().height(), inside.width() / 2);
    EXPECT_EQ(preview.PictureRect().center().y(), inside.center().y());
    preview.SetPicture({});
    EXPECT_TRUE(preview.PictureRect().isEmpty());
}

}  // namespace
}  // namespace tarvex
