#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>

namespace sketchkit {

// How a drawing object looks: its line, its fill and its line ends, as the
// object's property pages read and write them in one piece.
struct ObjectLook {
    // Dash style 0 to 4, and the dash cap that nothing edits.
    int dashStyle = 0;
    int dashCap = 2;
    // The fill kind (FillKind): 0 solid, 1 hatch, 2 picture, 3 path gradient,
    // 4 linear gradient.
    int fillStyle = 0;
    // The line's kind: 0 solid, or a gradient kind as for the fill.
    int penBrushMode = 0;
    // Percent 0 to 100 taken off the fill's opacity.
    std::uint8_t transparency = 0;
    // ARGB.
    QRgb fillColor = 0;
    QRgb secondColor = 0;
    QRgb lineColor = 0;
    QRgb penEndColor = 0;
    std::uint8_t lineWidth = 1;
    // The linear gradient modes 0 to 3 of the fill and of the line.
    int gradientDirection = 0;
    int penGradientMode = 0;
    // 0 to 52.
    int hatchStyle = 0;
    std::uint8_t startArrowSize = 0;
    std::uint8_t endArrowSize = 0;
    // Line caps (ArrowStyles.h).
    int startCap = 16;
    int endCap = 16;
    QString fillPictureName = {};
    // Picture: 0 tile, 1 flip horizontally, 2 flip vertically, 3 flip both, 4 clamp.
    int wrapMode = 0;
    // Path gradient: the second colour at the centre.
    std::uint8_t swapGradientCentre = 0;
    std::uint8_t stretchPicture = 0;
    // Bit 0 the line is shown, bit 1 the fill is.
    std::uint8_t flags = 0;

    bool operator==(const ObjectLook&) const = default;
};

}  // namespace sketchkit
