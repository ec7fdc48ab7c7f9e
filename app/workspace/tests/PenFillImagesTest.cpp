/*
 * Tests how the pen's and the fill's pattern images are made. FillImages holds a pair: an indexed
 * image with the cells, and a coloured one whose blank cells are transparent. CreateFillImage
 * builds them from widths or a mask, SetFillImage from a copied picture, and ApplyTo hands them to
 * the drawing properties. BuildPenImages sits on top: it picks the source by kind, mask and stored
 * settings and returns the line width. Small patterns are compared as text, so each expected image
 * can be read in the test.
 */
#include "app/workspace/FillImages.h"
#include "app/workspace/PenBrush.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QString>

namespace tarvex {
namespace {

using CopyColour = sketchkit::DrawObjPropTag::CopyColour;

// Must differ from 0, the index of blank cells, or painted and blank could not be told apart.
constexpr std::uint8_t kColour = 9;

// Each index gets a colour of its own, such as (9, 246, 7) for 9, so a wrong index shows as a
// wrong colour. All 256 entries an 8-bit image can use are there.
QList<QRgb> testPalette() {
    QList<QRgb> palette;
    for (int index = 0; index < 256; ++index) {
        palette.append(qRgb(index, 255 - index, 7));
    }
    return palette;
}

// The indexed image as text, a row a line: '#' for the colour, '.' for 0.
QString cellsOf(const QImage& image) {
    QString text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            text += image.pixelIndex(x, y) == kColour ? u'#' : u'.';
        }
        text += u'\n';
    }
    return text;
}

// The coloured image agrees with the indexed one: the palette colour where
// painted, transparent colour 0 elsewhere.
void expectColoursMatch(const FillImages& images, const QList<QRgb>& palette) {
    ASSERT_NE(images.argb(), nullptr);
    const QImage& indexed = *images.indexed();
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            // Clearing the alpha of palette[0] leaves 0x0000FF07 and not 0. The image has to keep
            // the colour under a transparent pixel, which a premultiplied format would lose.
            const QRgb expected =
                indexed.pixelIndex(x, y) == kColour ? palette[kColour] : palette[0] & RGB_MASK;
            EXPECT_EQ(images.argb()->pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(PenFillImages, PatternsByWidthsMeshAndSymmetry) {
    struct Case {
        const char* name;
        FillPattern pattern;
        FillPatternOptions options;
        const char* cells;
    };
    const FillPatternOptions normal{.transparency = true, .normalMesh = true};
    // A mesh of 2 and 2 is four cells wide and high, its lower two rows the reverse of the upper
    // two. The vertical mirror adds the rows again from the bottom up, giving 8 rows; the
    // horizontal one adds each row reversed, so ##.. becomes ##....##. Without normalMesh the tile
    // starts with its blank cells.
    const Case cases[] = {
        {.name = "dashes", .pattern = {.fill = 3, .blank = 2}, .options = {}, .cells = "###..\n"},
        {.name = "mesh",
         .pattern = {.fill = 2, .blank = 2, .mesh = true},
         .options = normal,
         .cells = "##..\n##..\n..##\n..##\n"},
        {.name = "mesh mirrored vertically",
         .pattern = {.fill = 2, .blank = 2, .mesh = true},
         .options = {.transparency = true, .normalMesh = true, .symmetryVert = true},
         .cells = "##..\n##..\n..##\n..##\n..##\n..##\n##..\n##..\n"},
        {.name = "mesh mirrored horizontally",
         .pattern = {.fill = 2, .blank = 2, .mesh = true},
         .options = {.transparency = true, .normalMesh = true, .symmetryHorz = true},
         .cells = "##....##\n##....##\n..####..\n..####..\n"},
        {.name = "mesh swapped",
         .pattern = {.fill = 1, .blank = 2, .mesh = true},
         .options = {.transparency = true},
         .cells = ".##\n#..\n"},
    };
    const QList<QRgb> palette = testPalette();
    for (const Case& c : cases) {
        FillImages images;
        ASSERT_TRUE(images.CreateFillImage(c.pattern, c.options, kColour, palette)) << c.name;
        ASSERT_NE(images.indexed(), nullptr) << c.name;
        EXPECT_EQ(cellsOf(*images.indexed()), QString::fromLatin1(c.cells)) << c.name;
        EXPECT_EQ(images.indexed()->colorTable(), palette) << c.name;
        // Requires a coloured image in each case, so the dashes also show that transparency is on
        // in the default options.
        expectColoursMatch(images, palette);
    }
}

TEST(PenFillImages, NoTransparencyNoColouredImageAndZeroWidthsNoImages) {
    const QList<QRgb> palette = testPalette();
    FillImages images;
    ASSERT_TRUE(
        images.CreateFillImage({.fill = 3, .blank = 2}, {.transparency = false}, kColour, palette));
    EXPECT_NE(images.indexed(), nullptr);
    EXPECT_EQ(images.argb(), nullptr);

    // A width of 0 is no failure: the call returns true but makes no images, so a caller has to
    // test indexed() and not the result.
    EXPECT_TRUE(images.CreateFillImage({.fill = 3, .blank = 0}, {}, kColour, palette));
    EXPECT_EQ(images.indexed(), nullptr) << "the old images are gone with the build";
}

TEST(PenFillImages, CustomMaskPaintsItsSetCells) {
    const QList<QRgb> palette = testPalette();
    FillImages images;
    // The cells run row by row, {1, 0, 7} being the upper row. Any value but 0 paints, and the 7
    // gives the same colour index as the 1s.
    ASSERT_TRUE(images.CreateFillImage(
        CustomFillPattern{.rows = 2, .columns = 3, .cells = {1, 0, 7, 0, 0, 1}}, kColour, palette));
    EXPECT_EQ(cellsOf(*images.indexed()), u"#.#\n..#\n"_qs);
    expectColoursMatch(images, palette);

    EXPECT_TRUE(images.CreateFillImage(CustomFillPattern{.rows = 2, .columns = 0, .cells = {1}},
                                       kColour, palette));
    EXPECT_EQ(images.indexed(), nullptr);
}

TEST(PenFillImages, CopiedPatternKeepsIndicesAndHidesColoursByMode) {
    const QList<QRgb> palette = testPalette();
    QImage source(3, 1, QImage::Format_Indexed8);
    source.setColorTable(palette);
    source.setPixel(0, 0, 3);
    source.setPixel(1, 0, 4);
    source.setPixel(2, 0, 3);
    // Reads argb() without a test, so it is for use only after a mode that makes a coloured image.
    const auto alphas = [](const FillImages& images) {
        QString text;
        for (int x = 0; x < images.argb()->width(); ++x) {
            text += qAlpha(images.argb()->pixel(x, 0)) == 0 ? u'-' : u'o';
        }
        return text;
    };

    FillImages images;
    ASSERT_TRUE(images.SetFillImage(source, palette, {}, CopyColour::Normal));
    EXPECT_EQ(images.indexed()->pixelIndex(1, 0), 4);
    EXPECT_EQ(images.argb(), nullptr);

    // The listed colours are matched by their RGB value. With none listed, OnlyCurrent hides every
    // pixel; with palette[3] it shows pixels 0 and 2, and AllButCurrent shows pixel 1.
    ASSERT_TRUE(images.SetFillImage(source, palette, {}, CopyColour::OnlyCurrent));
    EXPECT_EQ(alphas(images), u"---"_qs);
    ASSERT_TRUE(images.SetFillImage(source, palette, {palette[3]}, CopyColour::OnlyCurrent));
    EXPECT_EQ(alphas(images), u"o-o"_qs);
    EXPECT_EQ(images.argb()->pixel(0, 0), palette[3]);
    ASSERT_TRUE(images.SetFillImage(source, palette, {palette[3]}, CopyColour::AllButCurrent));
    EXPECT_EQ(alphas(images), u"-o-"_qs);

    EXPECT_FALSE(images.SetFillImage(source.convertToFormat(QImage::Format_RGB32), palette, {},
                                     CopyColour::Normal));
    EXPECT_NE(images.argb(), nullptr) << "a source that is no 8-bit image changes nothing";

    // The properties receive the addresses and no copies, so images must outlive their use.
    sketchkit::DrawObjPropTag properties;
    images.ApplyTo(properties);
    EXPECT_EQ(properties.firstImage, images.indexed());
    EXPECT_EQ(properties.secondImage, images.argb());
}

class PenBrushSettings : public StartedStore {};

TEST_F(PenBrushSettings, StyleAndKindDecideImagesAndLineWidth) {
    constexpr int kStyle = 0;
    constexpr int kFill = 1;
    constexpr int kBlank = 2;
    constexpr int kSize = 3;
    constexpr int kCustomLineStyle = 7;
    const QList<QRgb> palette = testPalette();
    FillImages images;
    // This size comes back as the line width while the settings decide the pattern; a mask gives 1
    // instead.
    SetPenBrushLineParameters(kSize, 4);

    SetPenBrushLineParameters(kStyle, 0);
    EXPECT_EQ(BuildPenImages(images, PenBrushKind::Line, {}, kColour, palette), 4);
    EXPECT_EQ(images.indexed(), nullptr) << "style 0 draws plainly";

    SetPenBrushLineParameters(kStyle, kCustomLineStyle);
    SetPenBrushLineParameters(kFill, 3);
    SetPenBrushLineParameters(kBlank, 2);
    EXPECT_EQ(BuildPenImages(images, PenBrushKind::Line, {}, kColour, palette), 4);
    ASSERT_NE(images.indexed(), nullptr);
    EXPECT_EQ(cellsOf(*images.indexed()), u"###..\n"_qs);

    const CustomFillPattern mask{.rows = 1, .columns = 2, .cells = {0, 1}};
    EXPECT_EQ(BuildPenImages(images, PenBrushKind::Line, mask, kColour, palette), 1)
        << "the plug-in's mask wins over the settings";
    EXPECT_EQ(cellsOf(*images.indexed()), u".#\n"_qs);

    // Shapes have settings of their own, so the line's style 7 has no effect here. Kind None
    // ignores even a mask and leaves no images.
    SetPenBrushRectParameters(kStyle, 0);
    EXPECT_EQ(BuildPenImages(images, PenBrushKind::Shape, {}, kColour, palette), 1);
    EXPECT_EQ(BuildPenImages(images, PenBrushKind::None, mask, kColour, palette), 1);
    EXPECT_EQ(images.indexed(), nullptr);
}

}  // namespace
}  // namespace tarvex
