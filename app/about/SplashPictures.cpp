/*
 * Draws the start-up pictures in code. A clock value picks an id from kSplashPictures, and the
 * position of that id in the table picks both the palette and the stitch motif. The layers are
 * painted from back to front: gradient, stitches, title band, border. Nothing is kept between
 * calls.
 */
#include "app/about/SplashPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <iterator>

namespace tarvex {
namespace {

constexpr QSize kPictureSize{480, 300};
constexpr int kStitch = 16;

struct Palette {
    QColor top;
    QColor bottom;
    QColor yarn;
    QColor title;
};

// One look for each picture, in the order of kSplashPictures.
constexpr std::array<Palette, 4> kPalettes{{
    {QColor(24, 58, 110), QColor(8, 20, 48), QColor(90, 150, 220), QColor(255, 255, 255)},
    {QColor(120, 30, 48), QColor(40, 8, 20), QColor(220, 110, 120), QColor(255, 240, 220)},
    {QColor(20, 96, 78), QColor(6, 34, 30), QColor(100, 200, 160), QColor(240, 255, 245)},
    {QColor(70, 70, 78), QColor(20, 20, 26), QColor(200, 170, 90), QColor(255, 250, 235)},
}};

// A knitted face: rows of V-shaped stitches, every picture its own motif of
// light stitches over the plain ones.
void drawStitches(QPainter& painter, const Palette& palette, int motif) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A height of 300 takes 19 rows of 16, the last one starting at 288 and cut off by the edge;
    // the width of 480 takes exactly 30 columns.
    for (int row = 0; row * kStitch < kPictureSize.height(); ++row) {
        for (int column = 0; column * kStitch < kPictureSize.width(); ++column) {
            // With motif 2, column 7 of row 0 is lit by the first rule (0 + 14) and column 9 of
            // row 1 by the second (2 + 9).
            const bool lit = (row + column * motif) % 7 == 0 || (row * motif + column) % 11 == 0;
            QColor colour = palette.yarn;
            colour.setAlpha(lit ? 150 : 45);
            painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
            const qreal x = column * kStitch;
            const qreal y = row * kStitch;
            QPainterPath stitch;
            stitch.moveTo(x + 2, y + 2);
            // Each curve's control point falls on one of its own ends, which makes it a straight
            // stroke: in the first cell from (2, 2) down to (8, 14), then up to (14, 2).
            stitch.quadTo(x + kStitch / 2.0, y + kStitch - 2, x + kStitch / 2.0, y + kStitch - 2);
            stitch.quadTo(x + kStitch / 2.0, y + kStitch - 2, x + kStitch - 2, y + 2);
            painter.drawPath(stitch);
        }
    }
}

void drawTitle(QPainter& painter, const Palette& palette) {
    const QRect band(0, 96, kPictureSize.width(), 96);
    painter.fillRect(band, QColor(0, 0, 0, 110));
    QFont title(u"sans-serif"_qs);
    title.setPixelSize(54);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(palette.title);
    // The title is centred in the band's upper 72 pixels and the subtitle in its lower 36.
    painter.drawText(band.adjusted(0, 0, 0, -24), Qt::AlignCenter, u"Tarvex"_qs);
    QFont subtitle(u"sans-serif"_qs);
    subtitle.setPixelSize(16);
    painter.setFont(subtitle);
    painter.setPen(palette.yarn.lighter(140));
    painter.drawText(band.adjusted(0, 60, 0, 0), Qt::AlignCenter, u"ZdVEK"_qs);
}

}  // namespace

int SplashPictureId(std::int64_t clockMs) {
    // `clockMs` must not be negative, since the remainder would then be a negative index. Clock 7
    // gives index 3, picture 199.
    return kSplashPictures[clockMs % static_cast<std::int64_t>(std::size(kSplashPictures))];
}

QImage SplashPicture(int id) {
    const auto* found = std::find(std::begin(kSplashPictures), std::end(kSplashPictures), id);
    if (found == std::end(kSplashPictures)) {
        return {};
    }
    // The index also reads kPalettes, so both tables must keep the same length and order: id 201
    // is at index 2 and takes the third palette.
    const auto index = static_cast<std::size_t>(found - std::begin(kSplashPictures));
    const Palette& palette = kPalettes[index];
    QImage picture(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, kPictureSize.height());
    background.setColorAt(0, palette.top);
    background.setColorAt(1, palette.bottom);
    painter.fillRect(picture.rect(), background);
    // Motifs run from 2 to 5. Motif 0 would light nothing but whole rows and columns.
    drawStitches(painter, palette, static_cast<int>(index) + 2);
    drawTitle(painter, palette);
    painter.setPen(QPen(palette.yarn, 2));
    // Half of the 2-pixel pen lies outside the outline, so the rectangle is drawn in to keep the
    // border within the picture.
    painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    return picture;
}

}  // namespace tarvex
