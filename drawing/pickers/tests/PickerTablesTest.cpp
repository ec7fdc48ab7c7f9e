/*
 * Checks the fixed tables behind the pickers (colours, arrow heads and hatch patterns, each
 * addressed by a plain index) and a cache of decoded pictures. The table tests call free functions
 * and share no state, so their order does not matter. Expected indexes and values are spelled out
 * rather than computed, so that a shifted entry shows up. The cache test writes its own image
 * files to a scratch folder and overwrites one of them to see whether it is read again.
 */
#include "drawing/pickers/ArrowStyles.h"
#include "drawing/pickers/ColourTable.h"
#include "drawing/pickers/FillPainter.h"
#include "drawing/pickers/HatchStyles.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

TEST(ColourTable, HoldsFortyNamedColoursInGridOrder) {
    const auto colours = sketchkit::ColourTable();
    // Stops the test on a wrong size, because the samples index up to 39 and would read past the
    // end of a shorter table.
    ASSERT_EQ(colours.size(), 40u);
    // Colours keep red in the low byte: 0x2068FF is red 255, green 104, blue 32. The trailing
    // space in "Pale green " is part of the stored name, and the comparison below is exact.
    const struct {
        std::size_t index;
        const char16_t* name;
        std::uint32_t colour;
    } samples[] = {{0, u"Black", 0x000000},      {1, u"Brown", 0x002AA5},
                   {9, u"Orange", 0x2068FF},     {16, u"Red", 0x0000FF},
                   {23, u"Grey - 50", 0x7F7F7F}, {35, u"Pale green ", 0x98FB98},
                   {37, u"Pale blue", 0x8B8368}, {39, u"White", 0xFFFFFF}};
    for (const auto& sample : samples) {
        // Both names become QString so that their text is compared; comparing the char16_t
        // pointers would compare addresses.
        EXPECT_EQ(QString::fromUtf16(colours[sample.index].name), QString::fromUtf16(sample.name));
        EXPECT_EQ(colours[sample.index].colour, sample.colour) << sample.index;
    }
}

TEST(ArrowStyles, ConvertToAndFromLineCaps) {
    // Style 0 and the out-of-range styles 6 and -1 all give cap 16.
    EXPECT_EQ(sketchkit::ArrowStyleToLineCap(0), 16);
    EXPECT_EQ(sketchkit::ArrowStyleToLineCap(6), 16);
    EXPECT_EQ(sketchkit::ArrowStyleToLineCap(-1), 16);
    EXPECT_EQ(sketchkit::LineCapToArrowStyle(16), 0);
    EXPECT_EQ(sketchkit::LineCapToArrowStyle(17), 0);
    // Cap 17 is left out because it does not survive the round trip: it reads as style 0, which
    // converts back to 16.
    for (const int cap : {16, 18, 19, 20, 241, 242}) {
        EXPECT_EQ(sketchkit::ArrowStyleToLineCap(sketchkit::LineCapToArrowStyle(cap)), cap);
    }
    EXPECT_EQ(sketchkit::LineCapToArrowStyle(241), 2);
    EXPECT_EQ(sketchkit::LineCapToArrowStyle(18), 5);
}

TEST(ArrowStyles, EachStyleHasAPictureOfItsOwn) {
    std::set<QByteArray> pictures;
    for (int style = 0; style < sketchkit::kArrowStyleCount; ++style) {
        const QImage image = sketchkit::ArrowImage(style);
        EXPECT_EQ(image.size(), QSize(22, 18));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "a transparent ground";
        // The byte array copies the pixels, which is needed because the image dies at the end of
        // each pass.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                   static_cast<qsizetype>(image.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), 6u);
}

TEST(HatchStyles, FiftyThreeDistinctTilesAndTheirNames) {
    // Each tile is flattened row by row into 64 flags. Equal tiles would collapse into one set
    // entry, so a size of 53 means that no two styles look alike.
    std::set<std::vector<bool>> tiles;
    for (int style = 0; style < sketchkit::kHatchStyleCount; ++style) {
        std::vector<bool> pixels;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                pixels.push_back(sketchkit::HatchPixel(style, column, row));
            }
        }
        tiles.insert(pixels);
    }
    EXPECT_EQ(tiles.size(), 53u);
    // Index 53 has a name, "No", but no brush. Code that walks the names must not assume that a
    // named index can be painted.
    EXPECT_FALSE(sketchkit::HatchBrush(53, 0, 0).has_value());
    EXPECT_TRUE(sketchkit::HatchTile(-1, 0, 0).isNull());
    EXPECT_EQ(sketchkit::GetHatchStyleName(0), u"Horizontal"_qs);
    EXPECT_EQ(sketchkit::GetHatchStyleName(4), u"Cross"_qs);
    EXPECT_EQ(sketchkit::GetHatchStyleName(5), u"???"_qs);
    EXPECT_EQ(sketchkit::GetHatchStyleName(52), u"???"_qs);
    EXPECT_EQ(sketchkit::GetHatchStyleName(53), u"No"_qs);
    EXPECT_EQ(sketchkit::GetHatchStyleName(54), QString());
}

TEST(HatchStyles, PercentagesCoverTheirShareOfTheTile) {
    // Pixel counts out of the 64 in a tile: style 9 covers 16, a quarter, and style 15 covers 48,
    // three quarters.
    const struct {
        int style;
        int pixels;
    } cases[] = {{6, 3}, {7, 6}, {9, 16}, {12, 32}, {15, 48}, {17, 58}};
    for (const auto& test : cases) {
        int covered = 0;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                covered += sketchkit::HatchPixel(test.style, column, row) ? 1 : 0;
            }
        }
        EXPECT_EQ(covered, test.pixels) << test.style;
    }
    // Fifty percent is the checker board of single pixels.
    const QImage tile = sketchkit::HatchTile(12, qRgb(0, 0, 0), qRgb(255, 255, 255));
    EXPECT_NE(tile.pixel(0, 0), tile.pixel(1, 0));
    EXPECT_EQ(tile.pixel(0, 0), tile.pixel(1, 1));
}

TEST(PictureCache, DecodesOnceAndAgainForAnotherFile) {
    const QString first = vektest::scratchFolder() + u"first.png"_qs;
    const QString second = vektest::scratchFolder() + u"second.png"_qs;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(first));
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(second));
    sketchkit::PictureCache cache;
    EXPECT_EQ(cache.picture(first).size(), QSize(4, 4));
    // The file now holds the 2 by 2 picture, so a cache that read it again would answer 2 by 2
    // instead of 4 by 4.
    ASSERT_TRUE(blue.save(first));
    EXPECT_EQ(cache.picture(first).size(), QSize(4, 4)) << "kept, not read again";
    EXPECT_EQ(cache.picture(second).size(), QSize(2, 2));
    // A file that cannot be read gives a null image, not the picture fetched before it.
    EXPECT_TRUE(cache.picture(u"/nonexistent/picture.png"_qs).isNull());
}

}  // namespace
