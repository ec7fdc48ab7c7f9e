/*
 * Keeps the values of the Image look and makes the pictures it can show. A choice is read from the
 * main settings, except for its text colour, which comes from one shared in-memory copy; storing a
 * choice writes both places. The picture is either drawn here or loaded from a file, and the last
 * two functions fit it into a preview and brighten a copy of it.
 */
#include "app/dialogs/BackgroundImage.h"

#include "settings/groups/MainSettings.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace tarvex {

// Built with the defaults on the first call; the reference lets callers change the one shared
// copy.
ImageLookValues& CurrentImageLook() {
    static ImageLookValues values;
    return values;
}

ImageLookValues LoadBackgroundImageChoice() {
    ImageLookValues choice;
    GetMainStringParameters(MainSkinImagePath, choice.picturePath);
    choice.internalPicture = GetMainParameters(MainSkinImageType) != 0;
    // A stored brightness of 0 opens as 100, and one of 500 as 300.
    choice.brightness =
        std::clamp(GetMainParameters(MainSkinImageBright), kLeastBrightness, kMostBrightness);
    choice.textColour = CurrentImageLook().textColour;
    return choice;
}

void StoreBackgroundImageChoice(const ImageLookValues& choice) {
    CurrentImageLook() = choice;
    SetMainStringParameters(MainSkinImagePath, choice.picturePath);
    SetMainParameters(MainSkinImageBright, choice.brightness);
    SetMainParameters(MainSkinImageType, choice.internalPicture ? 1 : 0);
    // The automatic colour 0xFFFFFFFF is stored as the integer -1.
    SetMainParameters(MainSkinImageColor, static_cast<int>(choice.textColour));
}

// Rows of knitted stitches, each a V of two strokes, on a light blue ground
// that deepens towards the bottom.
QImage InternalBackgroundPicture() {
    constexpr int kWidth = 256;
    constexpr int kHeight = 128;
    constexpr int kStitchWidth = 16;
    constexpr int kStitchHeight = 12;
    QImage drawn(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    // Eleven rows are drawn: the last starts at 120 and is cut off at 128.
    for (int row = 0; row * kStitchHeight < kHeight; ++row) {
        const int top = row * kStitchHeight;
        const int ground = 226 - row * 5;
        painter.fillRect(0, top, kWidth, kStitchHeight, QColor(ground - 30, ground - 12, ground));
        painter.setPen(
            QPen(QColor(60, 90 + row * 3, 140 + row * 4), 3, Qt::SolidLine, Qt::RoundCap));
        const double middle = kStitchWidth / 2.0;
        // Odd rows start at -8 and even ones at -16, so stitches interlock by half a width and the
        // left edge has no gap.
        for (int x = (row % 2) * kStitchWidth / 2 - kStitchWidth; x < kWidth; x += kStitchWidth) {
            painter.drawLine(QPointF(x + 2, top + 1), QPointF(x + middle, top + kStitchHeight - 1));
            painter.drawLine(QPointF(x + kStitchWidth - 2, top + 1),
                             QPointF(x + middle, top + kStitchHeight - 1));
        }
    }
    painter.end();
    return drawn.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

std::optional<QImage> LoadBitmapPicture(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QImage picture;
    if (!picture.load(path, "BMP")) {
        return std::nullopt;
    }
    return picture;
}

QRect PreviewPictureRect(QSize picture, const QRect& preview) {
    if (picture.isEmpty() || preview.isEmpty()) {
        return {preview.topLeft(), QSize(0, 0)};
    }
    if (picture.width() > picture.height()) {
        // Multiplying before dividing keeps the precision: 256 x 128 in a preview 200 wide gives
        // 200 * 128 / 256 = 100.
        const int height = preview.width() * picture.height() / picture.width();
        return {preview.topLeft(), QSize(preview.width(), std::min(height, preview.height()))};
    }
    const int width = preview.height() * picture.width() / picture.height();
    return {preview.topLeft(), QSize(std::min(width, preview.width()), preview.height())};
}

QImage Brightened(const QImage& picture, int percent) {
    QImage brighter = picture.convertToFormat(QImage::Format_RGB32);
    // At 150 percent a channel of 100 becomes 150, while 200 would be 300 and stops at 255. Only
    // the top is bounded, so the percentage must not be negative.
    const auto raise = [percent](int channel) { return std::min(255, channel * percent / 100); };
    const int width = brighter.width();
    for (int y = 0; y < brighter.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(brighter.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(raise(qRed(line[x])), raise(qGreen(line[x])), raise(qBlue(line[x])));
        }
    }
    return brighter;
}

}  // namespace tarvex
