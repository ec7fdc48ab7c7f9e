/*
 * Compares text drawn through StampedText with the same glyph runs drawn by a plain QPainter,
 * pixel for pixel. Each case shapes its text once per drawing, puts it on two equal pictures, once
 * through each route, and then compares the pictures. StampedText is given a callback that opens a
 * painter on demand, and counting the openings shows whether it managed without one. Each case
 * runs by whole run and by glyph, and twice each way, so that glyphs kept from an earlier drawing
 * are used as well.
 */
#include "flatmachine/simulation/TextStamp.h"

#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using velmar::StampedText;

constexpr QSize kPicture(90, 40);
constexpr QRgb kGround = 0xffd4d0c8;

QList<QGlyphRun> Shaped(const QString& text, int points) {
    QFont font(u"sans-serif"_qs);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    QTextLayout layout(text, font);
    // A layout has glyph runs only once a line has been created between beginLayout and endLayout.
    // One text can give several runs, for instance when some characters come from a fallback font.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// What lies under the text: the plain ground, the ground with a rule the
// text crosses, or pixels of every colour.
enum class Under { Plain, Ruled, Noise };

QImage Ground(Under under) {
    QImage picture(kPicture, QImage::Format_RGB32);
    picture.fill(kGround);
    if (under == Under::Ruled) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, 12, qRgb(0, 0, 0));
        }
    }
    if (under == Under::Noise) {
        std::minstd_rand random(7);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The random value also reaches into the top byte, which the mask sets to 0xff as
                // this opaque format expects. The fixed seed repeats the same noise on every call.
                picture.setPixel(x, y, 0xff000000 | static_cast<QRgb>(random()));
            }
        }
    }
    return picture;
}

// Texts drawn twice, so that the second drawing copies what the first kept,
// give the painter's pixels: over the plain ground with no painter at all,
// across the picture's edges, at every fraction of a pixel a layout gives,
// and by the painter where anything else lies under them.
TEST(StampedText, DrawsTheTextsAsThePainterDraws) {
    struct Case {
        const char* name;
        QString text;
        int points;
        QPointF at;
        Under under;
        QRgb pen;
    };
    const Case cases[] = {
        {.name = "plain",
         .text = u"Front Pat"_qs,
         .points = 9,
         .at = {3, 4.5},
         .under = Under::Plain,
         .pen = 0xff000000},
        {.name = "a quarter pixel in",
         .text = u"Line: 2047"_qs,
         .points = 7,
         .at = {2.25, 5.75},
         .under = Under::Plain,
         .pen = 0xffff0000},
        {.name = "over the top edge",
         .text = u"System One"_qs,
         .points = 9,
         .at = {4, -6},
         .under = Under::Plain,
         .pen = 0xff000000},
        {.name = "over the right edge",
         .text = u"Back Pat 31"_qs,
         .points = 9,
         .at = {60, 10},
         .under = Under::Plain,
         .pen = 0xff000000},
        {.name = "Chinese in a fallback font",
         .text = u"\u524DPAT 88"_qs,
         .points = 6,
         .at = {5, 20.5},
         .under = Under::Plain,
         .pen = 0xff000000},
        {.name = "across a rule",
         .text = u"L3*"_qs,
         .points = 9,
         .at = {10, 2},
         .under = Under::Ruled,
         .pen = 0xffff0000},
        {.name = "over noise",
         .text = u"R0"_qs,
         .points = 5,
         .at = {1, 3},
         .under = Under::Noise,
         .pen = 0xff000000},
    };
    for (const Case& c : cases) {
        for (const bool whole : {true, false}) {
            for (int drawing = 0; drawing < 2; ++drawing) {
                QImage stamped = Ground(c.under);
                QImage painted = stamped;
                const QPen pen{QColor::fromRgba(c.pen)};
                std::optional<QPainter> painter;
                int opened = 0;
                // The offset {0, 3} has to match the translate(0, 3) of both painters. With it,
                // the text placed at y -6 starts at -3 and is cut by the top edge, and the one at
                // y 2 starts at 5 and crosses the rule in row 12.
                StampedText text(stamped, {0, 3}, kGround, [&]() -> QPainter& {
                    if (!painter) {
                        ++opened;
                        painter.emplace(&stamped);
                        painter->translate(0, 3);
                    }
                    return *painter;
                });
                QPainter reference(&painted);
                reference.translate(0, 3);
                reference.setPen(pen);
                for (const QGlyphRun& run : Shaped(c.text, c.points)) {
                    if (whole) {
                        text.DrawRun(c.at, run, pen);
                    } else {
                        text.DrawGlyphs(c.at, run, pen);
                    }
                    reference.drawGlyphRun(c.at, run);
                }
                // Both painters have to finish before the pictures are compared, since a painter
                // still active on an image may hold drawing back.
                painter.reset();
                reference.end();
                const std::string name = std::string(c.name) + (whole ? ", whole" : ", by glyph") +
                                         ", drawing " + std::to_string(drawing);
                EXPECT_TRUE(stamped == painted) << name;
                if (c.under == Under::Plain) {
                    EXPECT_EQ(opened, 0) << name;
                } else {
                    // Over a rule or noise, the glyphs need blending with what is there, so the
                    // painter is opened, but just once for the whole text, even when it is drawn
                    // glyph by glyph.
                    EXPECT_EQ(opened, 1) << name;
                }
            }
        }
    }
}

}  // namespace
