#pragma once

#include "platform/support/Export.h"

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include <optional>

class QPainter;

namespace sketchkit {

// What an object's fill style asks of the brush that fills it.
struct FillStyle {
    // 0 solid, 1 hatch, 2 texture, 3 path gradient, 4 and above linear gradient.
    int style = 0;
    // The solid fill, the hatch foreground and the gradients' start.
    QRgb fillColor = 0;
    // The hatch background, the gradients' end and the path gradient's surround.
    QRgb secondColor = 0;
    // Percent 0 to 100 taken off the solid fill's opacity; without it the
    // solid fill keeps the fill colour's own alpha.
    std::optional<int> transparency;
    // The hatch pattern, numbered 0 to 52 as the property pages list them.
    int hatchStyle = 0;
    // Linear gradient: 0 horizontal, 1 vertical, 2 backward diagonal, any
    // other forward diagonal.
    int gradientDirection = 0;
    // Path gradient: the second colour at the centre, the fill colour round it.
    bool swapGradientCentre = false;
    // Texture: the picture stretched once over the box instead of repeated.
    bool stretchPicture = false;
    // Texture: 0 tile, 1 flip horizontally, 2 flip vertically, 3 flip both
    // ways, 4 the picture once at the box's corner.
    int wrapMode = 0;
    QImage picture;
};

// The brush of `fill` for a shape drawn in `box` along `outline`, in cell
// coordinates: hatches and pictures start at the box's top-left corner, the
// linear gradient spans the box and the path gradient the outline's bounds.
// With `gammaCorrection` gradients blend in linear light. Nothing when the
// style cannot make one: an unknown hatch, a texture without a picture, or a
// gradient over an empty area.
VEK_EXPORT std::optional<QBrush> MakeObjectBrush(const FillStyle& fill, const QRectF& box,
                                                 const QPainterPath& outline, bool gammaCorrection);

// Where an object's fill goes. The brush fills `outline`, placed by
// `brushBox`; a picture fill that is stretched, or shown once (wrap mode 4),
// instead draws `placedPicture` stretched over `pictureBox` or centred in it,
// unscaled, clipped to `pictureClip`. Without a placed picture the picture
// is left to the brush.
struct ShapeFill {
    QPainterPath outline;
    QRectF brushBox;
    QRect pictureBox;
    QPainterPath pictureClip;
    QImage placedPicture;
};

// Fills `shape` as `fill` says; false, nothing drawn, when the brush cannot
// be made.
VEK_EXPORT bool FillShape(QPainter& painter, const FillStyle& fill, const ShapeFill& shape,
                          bool gammaCorrection);

// The brush of a gradient pen: `from` to `to` across `box`, in the pen
// gradient mode 0 horizontal, 1 vertical, 2 forward diagonal, 3 backward
// diagonal (any other: horizontal). Nothing for an empty box.
VEK_EXPORT std::optional<QBrush> MakePenGradientBrush(QRgb from, QRgb to, int mode,
                                                      const QRectF& box);

}  // namespace sketchkit
