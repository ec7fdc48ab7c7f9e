/*
 * Turns a stored fill style into a Qt brush and fills shapes with it. FillShape either draws a
 * prepared picture through a clip or asks MakeObjectBrush for a brush and fills the outline. Apart
 * from the solid one, brushes are laid out from the origin and then moved by startingAt, so
 * patterns stay fixed to the object and not to the canvas. A fill that cannot be made comes back
 * as nullopt, and FillShape then paints nothing and returns false. Pen gradients share the linear
 * gradient code.
 */
#include "drawing/objects/ObjectBrush.h"

#include "drawing/objects/FillStyles.h"
#include "drawing/pickers/HatchStyles.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace sketchkit {
namespace {

enum WrapModeNumber { kTile = 0, kFlipX = 1, kFlipY = 2, kFlipXY = 3, kOnce = 4 };

// Stops of a gamma-corrected gradient.
constexpr int kGammaSteps = 8;
constexpr double kGamma = 2.2;

// The brush's own transform (a scale), then moved so its origin lies at `corner`.
QBrush startingAt(QBrush brush, QPointF corner) {
    // In Qt the left factor applies first, so the scale leaves the corner alone: with a scale of 2
    // and a corner at 10 the origin lands at 10. The other order would put it at 20.
    brush.setTransform(brush.transform() * QTransform::fromTranslate(corner.x(), corner.y()));
    return brush;
}

std::optional<QBrush> hatchBrush(const FillStyle& fill, QPointF corner) {
    std::optional<QBrush> hatch = HatchBrush(fill.hatchStyle, fill.fillColor, fill.secondColor);
    // No brush for this hatch style means no fill at all, not a solid one in its place.
    if (!hatch) {
        return std::nullopt;
    }
    return startingAt(*hatch, corner);
}

// The picture repeated as the wrap mode has it; for the single picture,
// clear round it far enough that no repeat reaches into `box`.
QImage wrappedTile(const QImage& picture, int wrapMode, const QRectF& box) {
    // The alpha channel is needed for the clear area round a single picture and for pictures that
    // are partly transparent.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    const bool flipX = wrapMode == kFlipX || wrapMode == kFlipXY;
    const bool flipY = wrapMode == kFlipY || wrapMode == kFlipXY;
    // A flipped direction doubles the tile, to hold the picture and its mirror image side by side:
    // 3 by 2 cells flipped both ways make a 6 by 4 tile. Repeating that tile gives the alternating
    // pattern.
    QSize size(flipX ? 2 * width : width, flipY ? 2 * height : height);
    if (wrapMode == kOnce) {
        // A box 10.5 wide gives a tile at least 12 wide, so the next repeat starts past the box's
        // far edge.
        size = size.expandedTo(QSize(static_cast<int>(std::ceil(box.width())) + 1,
                                     static_cast<int>(std::ceil(box.height())) + 1));
    }
    QImage tile(size, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.drawImage(0, 0, argb);
    if (flipX) {
        painter.drawImage(width, 0, argb.mirrored(true, false));
    }
    if (flipY) {
        painter.drawImage(0, height, argb.mirrored(false, true));
    }
    // With both flips a fourth quarter of the tile is left, which would stay clear without this
    // copy.
    if (flipX && flipY) {
        painter.drawImage(width, height, argb.mirrored(true, true));
    }
    return tile;
}

std::optional<QBrush> textureBrush(const FillStyle& fill, const QRectF& box) {
    // This also keeps the divisions by the picture's size below from dividing by zero.
    if (fill.picture.isNull()) {
        return std::nullopt;
    }
    // Stretching takes precedence over the wrap mode. A picture 20 wide in a box 100 wide gets a
    // scale of 5, so one copy spans the box.
    if (fill.stretchPicture) {
        QBrush brush(fill.picture);
        brush.setTransform(QTransform::fromScale(box.width() / fill.picture.width(),
                                                 box.height() / fill.picture.height()));
        return startingAt(brush, box.topLeft());
    }
    // A Qt texture brush repeats its picture by itself, so plain tiling needs no prepared tile.
    if (fill.wrapMode == kTile) {
        return startingAt(QBrush(fill.picture), box.topLeft());
    }
    return startingAt(QBrush(wrappedTile(fill.picture, fill.wrapMode, box)), box.topLeft());
}

double toLinear(int channel) {
    return std::pow(channel / 255.0, kGamma);
}

int fromLinear(double value) {
    return static_cast<int>(std::lround(std::pow(value, 1 / kGamma) * 255));
}

// Qt blends evenly between stops, so two are enough without gamma. With it, nine stops follow the
// curve: halfway from 0 to 255 a channel is 186, where an even blend gives about 128. Alpha is
// blended evenly in both cases.
void setStops(QGradient& gradient, QRgb from, QRgb to, bool gammaCorrection) {
    if (!gammaCorrection) {
        gradient.setColorAt(0, QColor::fromRgba(from));
        gradient.setColorAt(1, QColor::fromRgba(to));
        return;
    }
    const auto blend = [](int a, int b, double t) {
        return fromLinear(toLinear(a) + (toLinear(b) - toLinear(a)) * t);
    };
    for (int step = 0; step <= kGammaSteps; ++step) {
        const double t = static_cast<double>(step) / kGammaSteps;
        const int alpha =
            static_cast<int>(std::lround(qAlpha(from) + (qAlpha(to) - qAlpha(from)) * t));
        gradient.setColorAt(
            t, QColor(blend(qRed(from), qRed(to), t), blend(qGreen(from), qGreen(to), t),
                      blend(qBlue(from), qBlue(to), t), alpha));
    }
}

enum class GradientAxis { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal };

// Drawn in the unit square and stretched over the box, so a diagonal
// gradient runs corner to corner whatever the box's shape.
std::optional<QBrush> gradientAcross(const QRectF& box, GradientAxis axis, QRgb from, QRgb to,
                                     bool gammaCorrection) {
    // A box without width or height would give a scale that has no inverse, which a brush needs to
    // map pixels back to the gradient.
    if (box.isEmpty()) {
        return std::nullopt;
    }
    QLinearGradient gradient;
    // A default QLinearGradient starts at (0, 0), so only the diagonal from the top right has to
    // move its start.
    switch (axis) {
        case GradientAxis::Horizontal:
            gradient.setFinalStop(1, 0);
            break;
        case GradientAxis::Vertical:
            gradient.setFinalStop(0, 1);
            break;
        case GradientAxis::BackwardDiagonal:
            gradient.setStart(1, 0);
            gradient.setFinalStop(0, 1);
            break;
        case GradientAxis::ForwardDiagonal:
            gradient.setFinalStop(1, 1);
            break;
    }
    setStops(gradient, from, to, gammaCorrection);
    QBrush brush(gradient);
    // The stretch skews the bands of colour too: on a diagonal, the middle colour runs through the
    // box's other two corners, even when the box is 200 by 50.
    brush.setTransform(QTransform::fromScale(box.width(), box.height()));
    return startingAt(brush, box.topLeft());
}

// The horizontal gradient runs from the fill colour, the others from the
// second colour.
std::optional<QBrush> linearGradientBrush(const FillStyle& fill, const QRectF& box,
                                          bool gammaCorrection) {
    switch (fill.gradientDirection) {
        case 0:
            return gradientAcross(box, GradientAxis::Horizontal, fill.fillColor, fill.secondColor,
                                  gammaCorrection);
        case 1:
            return gradientAcross(box, GradientAxis::Vertical, fill.secondColor, fill.fillColor,
                                  gammaCorrection);
        case 2:
            return gradientAcross(box, GradientAxis::BackwardDiagonal, fill.secondColor,
                                  fill.fillColor, gammaCorrection);
        // Takes 3 and any unknown direction.
        default:
            return gradientAcross(box, GradientAxis::ForwardDiagonal, fill.secondColor,
                                  fill.fillColor, gammaCorrection);
    }
}

// Qt has no gradient that follows a path: the nearest is the ellipse within
// the outline's bounds, centre colour at its middle, surround on its rim.
std::optional<QBrush> pathGradientBrush(const FillStyle& fill, const QPainterPath& outline,
                                        bool gammaCorrection) {
    const QRectF bounds = outline.boundingRect();
    if (bounds.isEmpty()) {
        return std::nullopt;
    }
    // The unit circle is scaled by half the bounds, so 100 by 40 gives radii of 50 and 20. Outside
    // the rim Qt goes on with the last stop, which fills the corners with the surround colour.
    QRadialGradient gradient(QPointF(0, 0), 1);
    const QRgb centre = fill.swapGradientCentre ? fill.secondColor : fill.fillColor;
    const QRgb surround = fill.swapGradientCentre ? fill.fillColor : fill.secondColor;
    setStops(gradient, centre, surround, gammaCorrection);
    QBrush brush(gradient);
    brush.setTransform(QTransform::fromScale(bounds.width() / 2, bounds.height() / 2));
    return startingAt(brush, bounds.center());
}

QRgb solidColour(const FillStyle& fill) {
    // A transparency that is set replaces the colour's own alpha: 25 leaves an opacity of 75 and
    // an alpha of 191. When it is not set, the fill colour keeps its alpha.
    if (!fill.transparency) {
        return fill.fillColor;
    }
    const int opacity = 100 - std::clamp(*fill.transparency, 0, 100);
    return qRgba(qRed(fill.fillColor), qGreen(fill.fillColor), qBlue(fill.fillColor),
                 opacity * 255 / 100);
}

}  // namespace

std::optional<QBrush> MakeObjectBrush(const FillStyle& fill, const QRectF& box,
                                      const QPainterPath& outline, bool gammaCorrection) {
    switch (fill.style) {
        case kSolid:
            return QBrush(QColor::fromRgba(solidColour(fill)));
        case kHatch:
            return hatchBrush(fill, box.topLeft());
        case kTexture:
            return textureBrush(fill, box);
        case kPathGradient:
            return pathGradientBrush(fill, outline, gammaCorrection);
        // Any other style number counts as a linear gradient.
        default:
            return linearGradientBrush(fill, box, gammaCorrection);
    }
}

bool FillShape(QPainter& painter, const FillStyle& fill, const ShapeFill& shape,
               bool gammaCorrection) {
    const QImage& picture = shape.placedPicture;
    const bool placed = fill.style == kTexture && !picture.isNull();
    if (placed && fill.stretchPicture) {
        painter.save();
        // Intersecting keeps the clip the caller has set; save and restore drop the added part
        // afterwards.
        painter.setClipPath(shape.pictureClip, Qt::IntersectClip);
        painter.drawImage(shape.pictureBox, picture);
        painter.restore();
        return true;
    }
    if (placed && fill.wrapMode == kOnce) {
        const QRect& box = shape.pictureBox;
        painter.save();
        painter.setClipPath(shape.pictureClip, Qt::IntersectClip);
        // Centres the picture at its own size: a box from 10 with width 100 and a picture 30 wide
        // give 10 + 50 - 15 = 45. A larger picture sticks out evenly and is cut by the clip.
        painter.drawImage(QPoint(box.left() + box.width() / 2 - picture.width() / 2,
                                 box.top() + box.height() / 2 - picture.height() / 2),
                          picture);
        painter.restore();
        return true;
    }
    // Repeating textures end up here, as does a texture without a placed picture, which is then
    // built from the fill's own picture.
    const std::optional<QBrush> brush =
        MakeObjectBrush(fill, shape.brushBox, shape.outline, gammaCorrection);
    if (!brush) {
        return false;
    }
    painter.fillPath(shape.outline, *brush);
    return true;
}

std::optional<QBrush> MakePenGradientBrush(QRgb from, QRgb to, int mode, const QRectF& box) {
    // The numbering differs from the fill's gradient direction: 2 is the forward diagonal here and
    // the backward one there. A mode outside 0 to 3 falls back to horizontal.
    constexpr std::array<GradientAxis, 4> kAxes = {GradientAxis::Horizontal, GradientAxis::Vertical,
                                                   GradientAxis::ForwardDiagonal,
                                                   GradientAxis::BackwardDiagonal};
    const GradientAxis axis =
        mode >= 0 && mode < 4 ? kAxes[static_cast<std::size_t>(mode)] : GradientAxis::Horizontal;
    return gradientAcross(box, axis, from, to, false);
}

}  // namespace sketchkit
