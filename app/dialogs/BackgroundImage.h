#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

// The picture of the "Image" application look: the program's own picture or
// a BMP file, brightened by a percentage, with the colour of the texts drawn
// over it. Free of widgets.
namespace tarvex {

inline constexpr int kLeastBrightness = 100;
inline constexpr int kMostBrightness = 300;
// The text colour that follows the look's own default.
inline constexpr std::uint32_t kAutomaticTextColour = 0xFFFFFFFF;

// The look's values for this run: the dialog shows the text colour chosen
// last, and automatic until one is chosen, whatever the settings hold.
struct ImageLookValues {
    QString picturePath;
    bool internalPicture = true;
    int brightness = kLeastBrightness;
    std::uint32_t textColour = kAutomaticTextColour;
};
ImageLookValues& CurrentImageLook();

// What "Background Image" shows when it opens: the path, the source and the
// brightness as stored (the brightness within its range), the text colour of
// the look's values.
ImageLookValues LoadBackgroundImageChoice();
// Makes `choice` the look's values and stores them.
void StoreBackgroundImageChoice(const ImageLookValues& choice);

// The program's own picture, 256 x 128, 8 bits a pixel.
QImage InternalBackgroundPicture();
// The picture of a BMP file; none for a path that does not name one.
std::optional<QImage> LoadBitmapPicture(const QString& path);

// Where the preview draws `picture` in `preview`: from the top-left corner,
// across the whole width when it is wider than tall and the whole height
// otherwise, keeping its proportions.
QRect PreviewPictureRect(QSize picture, const QRect& preview);
// Every channel raised by `percent` (100 leaves the picture as it is).
QImage Brightened(const QImage& picture, int percent);

}  // namespace tarvex
