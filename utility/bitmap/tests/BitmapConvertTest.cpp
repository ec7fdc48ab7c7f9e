/*
 * Checks the conversion between 8-bit canvases and other pixel formats in both directions,
 * together with setting palettes and clearing alpha. Pictures on their way to 8 bits come as a
 * QImage or as a raw picture made of format, width, height, stride and bytes, and their colours
 * are matched to the nearest palette entry. On the way back, a rectangle of the canvas is drawn
 * through its colour table into a QImage, or into a raw bitmap for the 1555 and CMYK formats. A
 * refused call must leave a fresh output null or empty.
 */
#include "utility/bitmap/BitmapConvert.h"
#include "utility/bitmap/TransparentBitmap.h"

#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Rect;

namespace {

// Black, red, blue and grey lie far apart, so rounding in the narrow formats cannot change which
// entry is nearest.
const QList<QRgb> Palette{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)};

// Goes row by row because QImage pads its rows to four bytes: a canvas two cells wide has two
// bytes after each row that are not cells.
std::vector<std::uint8_t> indicesOf(const QImage& canvas) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < canvas.height(); ++y) {
        indices.insert(indices.end(), canvas.constScanLine(y),
                       canvas.constScanLine(y) + canvas.width());
    }
    return indices;
}

}  // namespace

// Being accepted here does not make a format readable by BitmapOtherTo8: Indexed8 passes this
// check and is still refused there as a source.
TEST(ValidColor, AcceptsTheConvertibleFormatsOnly) {
    for (const auto format :
         {handykit::PixelFormat::Indexed4, handykit::PixelFormat::Indexed8,
          handykit::PixelFormat::Rgb555, handykit::PixelFormat::Rgb565,
          handykit::PixelFormat::Argb1555, handykit::PixelFormat::Rgb24,
          handykit::PixelFormat::Rgb32, handykit::PixelFormat::Argb32,
          handykit::PixelFormat::PremultipliedArgb32, handykit::PixelFormat::Cmyk32}) {
        EXPECT_TRUE(handykit::ValidColor(format)) << static_cast<std::uint32_t>(format);
    }
    // 16-bit grey, 1-bit indexed, 48- and 64-bit colours.
    for (const std::uint32_t value : {0x101004u, 0x30101u, 0x10300Cu, 0x34400Du}) {
        EXPECT_FALSE(handykit::ValidColor(static_cast<handykit::PixelFormat>(value))) << value;
    }
}

TEST(BitmapOtherTo8, PicksTheNearestPaletteColourForEveryFormat) {
    // The 16-bit values are stored low byte first. In 565, 0x00 0xF8 is 0xF800, full red and so
    // index 1, and 0x1F 0x00 is full blue, index 2. In 1555 the same colours carry the top bit, as
    // 0xFC00 and 0x801F, and must still match.
    const struct {
        const char* name;
        handykit::PixelFormat format;
        // Pixels of 24 and 32 bits lie in the order blue, green, red, so {0, 0, 255} is red. The
        // CMYK bytes are percentages: the first two inks at 100 make red, and black at 50 makes
        // the grey.
        std::vector<std::uint8_t> bytes;
        // The premultiplied red of 100 with alpha 0x10 is compared as it stands and is nearer to
        // black, index 0; dividing by alpha first would turn it into full red, index 1. In the
        // 4-bit case the high half of 0x9F comes first, and 9 and 15 are kept although the palette
        // has only four colours.
        std::vector<std::uint8_t> indices;
    } cases[] = {
        {"565", handykit::PixelFormat::Rgb565, {0x00, 0xF8, 0x1F, 0x00}, {1, 2}},
        {"555", handykit::PixelFormat::Rgb555, {0x00, 0x7C, 0x1F, 0x00}, {1, 2}},
        {"1555 ignores the top bit",
         handykit::PixelFormat::Argb1555,
         {0x00, 0xFC, 0x1F, 0x80},
         {1, 2}},
        {"24-bit in memory order", handykit::PixelFormat::Rgb24, {0, 0, 255, 255, 0, 0}, {1, 2}},
        {"32-bit ignores alpha",
         handykit::PixelFormat::Argb32,
         {0, 0, 255, 0, 255, 0, 0, 0x80},
         {1, 2}},
        {"premultiplied is not undone",
         handykit::PixelFormat::PremultipliedArgb32,
         {0, 0, 100, 0x10, 120, 120, 120, 0x10},
         {0, 3}},
        {"CMYK", handykit::PixelFormat::Cmyk32, {100, 100, 0, 0, 0, 0, 0, 50}, {1, 3}},
        {"4-bit indices stay themselves", handykit::PixelFormat::Indexed4, {0x9F}, {9, 15}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // With a single row, the stride can simply be the number of bytes.
        const handykit::RawPicture picture{test.format, 2, 1,
                                           static_cast<qsizetype>(test.bytes.size()), test.bytes};
        QImage canvas;
        ASSERT_TRUE(handykit::BitmapOtherTo8(picture, Palette, canvas));
        EXPECT_EQ(canvas.format(), QImage::Format_Indexed8);
        EXPECT_EQ(indicesOf(canvas), test.indices);
        EXPECT_EQ(canvas.colorTable(), Palette);
    }
}

TEST(BitmapOtherTo8, ReadsRowsByStrideAndQtPictures) {
    // Two rows of one 4-bit pixel each, two bytes apart.
    const std::vector<std::uint8_t> bytes{0x50, 0xEE, 0x70};
    // Three bytes are enough for two rows at stride 2, since the last row needs only the byte it
    // uses. The pixels are the high halves of 0x50 and 0x70; the 0xEE between them is padding and
    // must not appear.
    QImage canvas;
    ASSERT_TRUE(handykit::BitmapOtherTo8(
        handykit::RawPicture{handykit::PixelFormat::Indexed4, 1, 2, 2, bytes}, Palette, canvas));
    EXPECT_EQ(indicesOf(canvas), (std::vector<std::uint8_t>{5, 7}));

    QImage picture(2, 1, QImage::Format_BGR888);
    picture.setPixel(0, 0, qRgb(0, 0, 250));
    picture.setPixel(1, 0, qRgb(130, 120, 125));
    // The canvas still holds the 1 by 2 result from before, so this also shows that an old output
    // is replaced in size and content.
    ASSERT_TRUE(handykit::BitmapOtherTo8(picture, Palette, canvas));
    EXPECT_EQ(indicesOf(canvas), (std::vector<std::uint8_t>{2, 3}));
}

TEST(BitmapOtherTo8, FirstOfEqualNeighboursWinsAndPaletteBecomesOpaque) {
    // Both entries are the same colour, so the distance ties and the lower index has to win. Their
    // alpha of 0 must come back as 255 in the colour table.
    const QList<QRgb> twins{qRgba(10, 10, 10, 0), qRgba(10, 10, 10, 0)};
    const std::vector<std::uint8_t> bytes{10, 10, 10, 0};
    QImage canvas;
    ASSERT_TRUE(handykit::BitmapOtherTo8(
        handykit::RawPicture{handykit::PixelFormat::Rgb32, 1, 1, 4, bytes}, twins, canvas));
    EXPECT_EQ(indicesOf(canvas), std::vector<std::uint8_t>{0});
    EXPECT_EQ(canvas.colorTable(), (QList<QRgb>{qRgb(10, 10, 10), qRgb(10, 10, 10)}));
}

TEST(BitmapOtherTo8, RefusesWhatItCannotRead) {
    // Eight bytes are too few for the first case: two rows of two 32-bit pixels need 16. In the
    // stride case a row of two 24-bit pixels takes 6 bytes, but the stride is 5.
    const std::vector<std::uint8_t> bytes(8, 0);
    const struct {
        const char* name;
        handykit::RawPicture picture;
        // A cell is one byte and can name at most 256 colours, so a palette of 257 is refused, as
        // is an empty one.
        QList<QRgb> palette;
    } cases[] = {
        {"buffer shorter than the rows", {handykit::PixelFormat::Rgb32, 2, 2, 8, bytes}, Palette},
        {"stride shorter than a row", {handykit::PixelFormat::Rgb24, 2, 1, 5, bytes}, Palette},
        {"no pixels", {handykit::PixelFormat::Rgb32, 0, 1, 8, bytes}, Palette},
        {"8-bit source", {handykit::PixelFormat::Indexed8, 2, 1, 2, bytes}, Palette},
        {"16-bit grey", {handykit::PixelFormat::Grey16, 2, 1, 4, bytes}, Palette},
        {"empty palette", {handykit::PixelFormat::Rgb32, 2, 1, 8, bytes}, {}},
        {"palette over 256 colours",
         {handykit::PixelFormat::Rgb32, 2, 1, 8, bytes},
         QList<QRgb>(257, 0)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new canvas for each case, so that isNull proves the refused call assigned nothing.
        QImage canvas;
        EXPECT_FALSE(handykit::BitmapOtherTo8(test.picture, test.palette, canvas));
        EXPECT_TRUE(canvas.isNull());
    }
    QImage canvas;
    EXPECT_FALSE(handykit::BitmapOtherTo8(QImage(), Palette, canvas));
    // A picture that is already an 8-bit canvas is refused and not passed through.
    EXPECT_FALSE(handykit::BitmapOtherTo8(canvasFrom({"12"}), Palette, canvas));
    EXPECT_FALSE(
        handykit::BitmapOtherTo8(QImage(2, 2, QImage::Format_Grayscale8), Palette, canvas));
    EXPECT_TRUE(canvas.isNull());
}

TEST(Bitmap8ToOther, CopiesTheRectangleCellForPixel) {
    QImage canvas = canvasFrom({"012", "210"});
    canvas.setColorTable(Palette.first(3));
    QImage picture;
    // The corners are given the wrong way round, and {3, 2, 1, 0} is taken as {1, 0, 3, 2}. That
    // covers the cells 1, 2 and 1, 0, which the colour table turns into red, blue, red and black.
    ASSERT_TRUE(
        handykit::Bitmap8ToOther(canvas, {3, 2, 1, 0}, picture, handykit::PixelFormat::Rgb24));
    EXPECT_EQ(picture.format(), QImage::Format_BGR888);
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 0));

    // Grey16 is a valid target here although BitmapOtherTo8 refuses it as a source, so the two
    // directions do not share one list of formats.
    for (const auto format :
         {handykit::PixelFormat::Rgb555, handykit::PixelFormat::Rgb565,
          handykit::PixelFormat::Grey16, handykit::PixelFormat::Rgb32,
          handykit::PixelFormat::Argb32, handykit::PixelFormat::PremultipliedArgb32}) {
        QImage other;
        EXPECT_TRUE(handykit::Bitmap8ToOther(canvas, {0, 0, 3, 2}, other, format))
            << static_cast<std::uint32_t>(format);
        EXPECT_EQ(other.size(), QSize(3, 2));
    }
}

TEST(Bitmap8ToOther, DrawsTheFormatsQtLacksIntoPicturesOfOurOwn) {
    QImage canvas = canvasFrom({"0123", "3210"});
    canvas.setColorTable(
        {qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)});

    handykit::RawBitmap argb;
    ASSERT_TRUE(
        handykit::Bitmap8ToOther(canvas, {0, 0, 4, 1}, argb, handykit::PixelFormat::Argb1555));
    EXPECT_EQ(argb.format, handykit::PixelFormat::Argb1555);
    // Transparent black becomes 0x0000, while the opaque colours set the top bit. Grey 128 shrinks
    // to 16 of 31 in each channel, which gives 0x4210, or 0xC210 with the top bit, stored as 0x10,
    // 0xC2.
    EXPECT_EQ(argb.bytes,
              (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0xFC, 0x1F, 0x80, 0x10, 0xC2}));

    // CMYK has no place for alpha, so transparent black turns into plain black ink. Grey 128 is
    // 127 short of 255, which is 49.8 percent and is stored as 50.
    handykit::RawBitmap cmyk;
    ASSERT_TRUE(
        handykit::Bitmap8ToOther(canvas, {0, 0, 4, 1}, cmyk, handykit::PixelFormat::Cmyk32));
    // Blue, green and red inks, then black, in percent.
    EXPECT_EQ(cmyk.bytes, (std::vector<std::uint8_t>{0, 0, 0, 100, 100, 100, 0, 0, 0, 100, 100, 0,
                                                     0, 0, 0, 50}));

    // What the conversion to 8 bits reads back is the canvas itself.
    for (const handykit::RawBitmap* picture : {&argb, &cmyk}) {
        handykit::RawBitmap whole;
        ASSERT_TRUE(handykit::Bitmap8ToOther(canvas, {0, 0, 4, 2}, whole, picture->format));
        QImage back;
        // The grey does not survive either format exactly, yet the nearest palette entry is still
        // index 3, so the indices come back unchanged.
        ASSERT_TRUE(handykit::BitmapOtherTo8(whole.view(), canvas.colorTable(), back));
        EXPECT_EQ(indicesOf(back), indicesOf(canvas));
    }

    // One output serves three refusals: a format that belongs to the QImage overload, a rectangle
    // one column too wide, and a null canvas.
    handykit::RawBitmap refused;
    EXPECT_FALSE(
        handykit::Bitmap8ToOther(canvas, {0, 0, 4, 1}, refused, handykit::PixelFormat::Rgb24));
    EXPECT_FALSE(
        handykit::Bitmap8ToOther(canvas, {0, 0, 5, 1}, refused, handykit::PixelFormat::Cmyk32));
    EXPECT_FALSE(
        handykit::Bitmap8ToOther(QImage(), {0, 0, 1, 1}, refused, handykit::PixelFormat::Argb1555));
    EXPECT_TRUE(refused.bytes.empty());
}

TEST(Bitmap8ToOther, RefusesRectanglesFormatsAndSourcesItCannotServe) {
    const QImage canvas = canvasFrom({"012", "210"});
    const struct {
        const char* name;
        QImage source;
        // Unlike CopyBitmap, this conversion does not clip: a rectangle that leaves the canvas is
        // refused whole. The far-flung one is 4294967295 wide, which does not fit 32 bits, so a
        // width worked out in int would be wrong.
        Rect rect;
        handykit::PixelFormat format;
    } cases[] = {
        {"rectangle wider than the canvas", canvas, {0, 0, 4, 2}, handykit::PixelFormat::Rgb24},
        {"rectangle reaching past the right edge",
         canvas,
         {2, 0, 4, 1},
         handykit::PixelFormat::Rgb24},
        {"negative left", canvas, {-1, 0, 1, 1}, handykit::PixelFormat::Rgb24},
        {"far-flung rectangle",
         canvas,
         {std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max(), 1},
         handykit::PixelFormat::Rgb24},
        {"empty rectangle", canvas, {1, 1, 1, 2}, handykit::PixelFormat::Rgb24},
        {"indexed target", canvas, {0, 0, 1, 1}, handykit::PixelFormat::Indexed8},
        {"4-bit target", canvas, {0, 0, 1, 1}, handykit::PixelFormat::Indexed4},
        {"source not a canvas",
         QImage(3, 2, QImage::Format_RGB32),
         {0, 0, 1, 1},
         handykit::PixelFormat::Rgb24},
        {"null source", QImage(), {0, 0, 1, 1}, handykit::PixelFormat::Rgb24},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QImage picture;
        EXPECT_FALSE(handykit::Bitmap8ToOther(test.source, test.rect, picture, test.format));
        EXPECT_TRUE(picture.isNull());
    }
}

TEST(SetPalette, GivesCanvasesAnOpaqueColourTable) {
    QImage canvas = canvasFrom({"1"});
    handykit::SetPalette(canvas, {qRgba(1, 2, 3, 0), qRgba(4, 5, 6, 7)});
    // The alphas 0 and 7 are both replaced by 255, while the colours stay.
    EXPECT_EQ(canvas.colorTable(), (QList<QRgb>{qRgb(1, 2, 3), qRgb(4, 5, 6)}));
    QImage picture(1, 1, QImage::Format_RGB32);
    // An RGB32 picture has no colour table, so the call must change nothing.
    handykit::SetPalette(picture, {qRgb(1, 2, 3)});
    EXPECT_TRUE(picture.colorTable().isEmpty());
}

TEST(TransparentBitmap, ClearsAlphaOfMatchingOrOtherPixels) {
    const QRgb key = qRgb(10, 20, 30);
    const QRgb other = qRgb(1, 2, 3);
    // With match true the pixels equal to the key lose their alpha, with false the others do, so
    // exactly one of the two pixels changes in each round.
    for (const bool match : {true, false}) {
        SCOPED_TRACE(match);
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, key);
        picture.setPixel(1, 0, other);
        handykit::TransparentBitmap(picture, key, match);
        // Masking with RGB_MASK drops only the alpha byte, so a cleared pixel must keep its red,
        // green and blue.
        EXPECT_EQ(picture.pixel(0, 0), match ? key & RGB_MASK : key);
        EXPECT_EQ(picture.pixel(1, 0), match ? other : other & RGB_MASK);
    }
    // RGB32 has no alpha to clear, so even a matching pixel stays as it is.
    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, key);
    handykit::TransparentBitmap(opaque, key, true);
    EXPECT_EQ(opaque.pixel(0, 0), key);
}
