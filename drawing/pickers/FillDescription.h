#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>

namespace sketchkit {

// The fill kinds of drawing objects and fill pickers.
enum FillKind : int {
    kSolidFill = 0,
    kHatchFill = 1,
    kPictureFill = 2,
    kPathGradientFill = 3,
    kLinearGradientFill = 4,
};

// Everything but the solid colour that says how an area is filled, as the
// colour picker carries it for its owner and the fill effect dialog edits it.
struct FillDescription {
    int fillKind = kSolidFill;
    // ARGB: the first colour of hatches and gradients.
    QRgb fore = 0;
    // ARGB: the second colour of hatches and gradients.
    QRgb back = 0;
    // Linear gradient: 0 horizontal, 1 vertical, 2 forward diagonal (from the
    // top-left corner), 3 backward diagonal (from the top-right corner).
    int gradientMode = 0;
    // Full path of the picture of a picture fill.
    QString pictureFile = {};
    // 0 to 52 (HatchStyles.h).
    int hatchStyle = 0;
    // Picture: 0 tile, 1 flip horizontally, 2 flip vertically, 3 flip both, 4 clamp.
    int wrapMode = 0;
    // Path gradient: the back colour at the centre instead of the fore colour.
    std::uint8_t centre = 0;
    // Picture stretched over the area instead of wrapped.
    std::uint8_t stretch = 0;

    bool operator==(const FillDescription&) const = default;
};

}  // namespace sketchkit
