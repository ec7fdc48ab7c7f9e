/*
 * Checks the brushes that MakeObjectBrush builds from a FillStyle by painting with them and
 * reading pixels back. Most tests start from styleOf, change the fields in question, and let
 * filled paint a box on a small transparent picture. The styles used are 0 for solid, 1 for hatch,
 * 2 for texture, 3 for a path gradient and 4 for a linear one. Where no brush can be made the
 * function returns an empty optional, which the tests check by calling it directly.
 */
#include "drawing/objects/ObjectBrush.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdlib>

namespace {

using sketchkit::FillStyle;
using sketchkit::MakeObjectBrush;

// Opaque red and opaque blue, which share no channel, so nearer can tell clearly which end of a
// gradient a pixel belongs to.
constexpr QRgb kFillColour = 0xFFFF0000;
constexpr QRgb kSecondColour = 0xFF0000FF;

FillStyle styleOf(int style) {
    FillStyle fill;
    fill.style = style;
    fill.fillColor = kFillColour;
    fill.secondColor = kSecondColour;
    return fill;
}

QPainterPath rectanglePath(const QRectF& box) {
    QPainterPath path;
    path.addRect(box);
    return path;
}

// `box` of a 20 x 20 picture filled with the brush of `fill`.
QImage filled(const FillStyle& fill, const QRectF& box, bool gammaCorrection = false) {
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const std::optional<QBrush> brush =
        MakeObjectBrush(fill, box, rectanglePath(box), gammaCorrection);
    // Without a brush the picture stays transparent, and its pixels read as 0.
    if (brush) {
        QPainter painter(&picture);
        painter.fillRect(box, *brush);
    }
    return picture;
}

// Nearer the first colour than the second, channel by channel.
bool nearer(QRgb colour, QRgb first, QRgb second) {
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    // Alpha is left out. The comparison is strict, so an unpainted pixel, equally far from red and
    // blue, counts as nearer to neither.
    return distance(colour, first) < distance(colour, second);
}

TEST(ObjectBrush, SolidFillTakesTheTransparencyOnlyWhenAsked) {
    FillStyle fill = styleOf(0);
    fill.fillColor = qRgba(10, 20, 30, 200);
    EXPECT_EQ(qAlpha(filled(fill, {2, 2, 4, 4}).pixel(3, 3)), 200);
    fill.transparency = 50;
    // The transparency replaces the colour's own alpha instead of scaling it: half of 255 gives
    // 127, where half of 200 would give 100.
    EXPECT_EQ(qAlpha(filled(fill, {2, 2, 4, 4}).pixel(3, 3)), 127);
    fill.transparency = 250;
    EXPECT_EQ(qAlpha(filled(fill, {2, 2, 4, 4}).pixel(3, 3)), 0) << "past 100 is clear";
}

TEST(ObjectBrush, HatchesStartAtTheBoxCornerOnTheSecondColour) {
    FillStyle fill = styleOf(1);
    fill.hatchStyle = 2;  // forward diagonal
    const QImage near = filled(fill, {0, 0, 8, 8});
    // Moving the box by 5 and 3 shifts a diagonal pattern by 2 against the picture. The pixels
    // therefore match only if the pattern starts at the box corner.
    const QImage moved = filled(fill, {5, 3, 8, 8});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(near.pixel(x, y), moved.pixel(x + 5, y + 3)) << x << ", " << y;
        }
    }
    EXPECT_EQ(near.pixel(0, 0), kFillColour);
    EXPECT_EQ(near.pixel(1, 0), kSecondColour);
    fill.hatchStyle = 53;
    // A hatch style of 53 gives no brush rather than some default pattern.
    EXPECT_FALSE(MakeObjectBrush(fill, {0, 0, 8, 8}, {}, false));
}

TEST(ObjectBrush, TexturesStretchWrapOrStandAlone) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, kFillColour);
    picture.setPixel(1, 0, kSecondColour);
    FillStyle fill = styleOf(2);
    EXPECT_FALSE(MakeObjectBrush(fill, {0, 0, 8, 8}, {}, false)) << "no picture";
    fill.picture = picture;

    struct Case {
        const char* name;
        bool stretch;
        int wrapMode;
        std::vector<QRgb> firstRow;  // from the box's corner at (1, 1)
    };
    constexpr QRgb a = kFillColour;
    constexpr QRgb b = kSecondColour;
    // The box starts at (1, 1), so a tile laid from the picture's own corner would begin with b.
    // Flip mirrors every second tile, which gives a, b, b, a. Stretch widens each of the two
    // pixels to two and takes no notice of the wrap mode.
    const std::vector<Case> cases = {
        {.name = "tile", .stretch = false, .wrapMode = 0, .firstRow = {a, b, a, b}},
        {.name = "flip", .stretch = false, .wrapMode = 1, .firstRow = {a, b, b, a}},
        {.name = "once", .stretch = false, .wrapMode = 4, .firstRow = {a, b, 0, 0}},
        {.name = "stretch", .stretch = true, .wrapMode = 1, .firstRow = {a, a, b, b}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fill.stretchPicture = test.stretch;
        fill.wrapMode = test.wrapMode;
        const QImage result = filled(fill, {1, 1, 4, 4});
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(result.pixel(1 + x, 1), test.firstRow[static_cast<std::size_t>(x)]) << x;
        }
    }
}

TEST(ObjectBrush, LinearGradientsRunAsTheDirectionSays) {
    struct Case {
        int direction;
        QPoint fillEnd;    // where the fill colour is
        QPoint secondEnd;  // where the second colour is
    };
    // Direction 0 runs from left to right, 1 from bottom to top, 2 from bottom left to top right,
    // and 7 from bottom right to top left.
    const std::vector<Case> cases = {
        {.direction = 0, .fillEnd = {0, 10}, .secondEnd = {19, 10}},
        {.direction = 1, .fillEnd = {10, 19}, .secondEnd = {10, 0}},
        {.direction = 2, .fillEnd = {0, 19}, .secondEnd = {19, 0}},
        {.direction = 7, .fillEnd = {19, 19}, .secondEnd = {0, 0}},
    };
    FillStyle fill = styleOf(4);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.direction);
        fill.gradientDirection = test.direction;
        const QImage result = filled(fill, {0, 0, 20, 20});
        EXPECT_TRUE(nearer(result.pixel(test.fillEnd), kFillColour, kSecondColour));
        EXPECT_TRUE(nearer(result.pixel(test.secondEnd), kSecondColour, kFillColour));
    }
    EXPECT_FALSE(MakeObjectBrush(fill, {3, 3, 0, 5}, {}, false)) << "an empty box";
}

TEST(ObjectBrush, PathGradientsGoFromTheCentreToTheOutline) {
    FillStyle fill = styleOf(3);
    QImage result = filled(fill, {0, 0, 20, 20});
    EXPECT_TRUE(nearer(result.pixel(10, 10), kFillColour, kSecondColour));
    EXPECT_TRUE(nearer(result.pixel(0, 10), kSecondColour, kFillColour));
    fill.swapGradientCentre = true;
    result = filled(fill, {0, 0, 20, 20});
    EXPECT_TRUE(nearer(result.pixel(10, 10), kSecondColour, kFillColour));
    // The box is not empty here. This gradient is built from the outline, so an empty path alone
    // is enough to get no brush.
    EXPECT_FALSE(MakeObjectBrush(fill, {0, 0, 20, 20}, {}, false)) << "an empty outline";
}

TEST(ObjectBrush, GammaCorrectionBlendsInLinearLight) {
    FillStyle fill = styleOf(4);
    fill.gradientDirection = 0;
    fill.fillColor = 0xFF000000;
    fill.secondColor = 0xFFFFFFFF;
    const int plain = qRed(filled(fill, {0, 0, 20, 20}).pixel(10, 0));
    const int corrected = qRed(filled(fill, {0, 0, 20, 20}, true).pixel(10, 0));
    // The centre of column 10 lies at 10.5 / 20 = 0.525 of the way, and 0.525 * 255 is about 134.
    // In linear light a middle grey is brighter: 0.5 to the power 1 / 2.2, times 255, is about
    // 186. With a margin of 8 the two ranges do not overlap.
    EXPECT_NEAR(plain, 134, 8);
    EXPECT_NEAR(corrected, 186, 8);
}

}  // namespace
