/*
 * Paints a fill description into a rectangle, choosing the method by fill kind: brushes for
 * hatches and pictures, an image computed pixel by pixel for path gradients, and Qt's own gradient
 * for linear ones. Decoding is kept apart from painting: a caller gets the picture, for instance
 * from PictureCache, and hands it to PaintFill, which opens no file itself.
 */
#include "drawing/pickers/FillPainter.h"

#include "drawing/objects/ObjectBrush.h"
#include "drawing/pickers/HatchStyles.h"

#include <QColor>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sketchkit {
namespace {

// The first point gets the fore colour and the second the back colour in PaintFill. Modes other
// than 0 to 2 take the backward diagonal.
QLinearGradient linearGradient(const QRectF& area, int mode) {
    switch (mode) {
        case 0:
            return QLinearGradient(area.topLeft(), area.topRight());
        case 1:
            return QLinearGradient(area.topLeft(), area.bottomLeft());
        case 2:
            return QLinearGradient(area.topLeft(), area.bottomRight());
        default:
            return QLinearGradient(area.topRight(), area.bottomLeft());
    }
}

int blend(int from, int to, double t) {
    return static_cast<int>(std::lround(from + (to - from) * t));
}

// A gradient over a rectangle's outline: the centre colour in the middle,
// the surround colour on the edges, constant along rectangles of the area's
// shape.
QImage rectangleGradient(QSize size, QRgb centre, QRgb surround) {
    // ARGB32 is not premultiplied, which matches the plain qRgba values written below.
    QImage image(size, QImage::Format_ARGB32);
    const double halfWidth = size.width() / 2.0;
    const double halfHeight = size.height() / 2.0;
    for (int y = 0; y < size.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double dy = std::abs(y + 0.5 - halfHeight) / halfHeight;
        for (int x = 0; x < size.width(); ++x) {
            // The larger of the two relative distances from the centre decides, which gives the
            // rectangular rings. Distances are taken at pixel centres: in a 4 by 2 area, pixel (0,
            // 0) has 1.5 / 2 = 0.75 across and 0.5 / 1 = 0.5 down, so t is 0.75.
            const double t = std::min(1.0, std::max(std::abs(x + 0.5 - halfWidth) / halfWidth, dy));
            pixels[x] = qRgba(blend(qRed(centre), qRed(surround), t),
                              blend(qGreen(centre), qGreen(surround), t),
                              blend(qBlue(centre), qBlue(surround), t),
                              blend(qAlpha(centre), qAlpha(surround), t));
        }
    }
    return image;
}

}  // namespace

QImage LoadFillPicture(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // Checked before read() so that an oversized picture is never decoded. The product is taken in
    // 64 bits since two int sides can overflow an int.
    if (!size.isValid() || qint64{size.width()} * size.height() > kMaxFillPicturePixels) {
        return {};
    }
    return reader.read();
}

const QImage& PictureCache::picture(const QString& path) {
    // A failed load is remembered too, so a bad file is not tried again at each repaint. The flag
    // makes the first call load even if the path equals the initial m_path.
    if (!m_loaded || path != m_path) {
        m_path = path;
        m_picture = path.isEmpty() ? QImage() : LoadFillPicture(path);
        m_loaded = true;
    }
    return m_picture;
}

void PaintFill(QPainter& painter, const QRect& area, const FillDescription& fill,
               const QColor& solid, const QImage& picture) {
    if (area.isEmpty()) {
        return;
    }
    switch (fill.fillKind) {
        case kHatchFill:
            if (const auto brush = HatchBrush(fill.hatchStyle, fill.fore, fill.back)) {
                // Ties the pattern to the area's corner; otherwise it would shift with the area's
                // position.
                painter.setBrushOrigin(area.topLeft());
                painter.fillRect(area, *brush);
            }
            return;
        case kPictureFill: {
            FillStyle style;
            style.style = kPictureFill;
            style.stretchPicture = fill.stretch != 0;
            style.wrapMode = fill.wrapMode;
            style.picture = picture;
            if (const auto brush = MakeObjectBrush(style, area, {}, false)) {
                painter.fillRect(area, *brush);
            }
            return;
        }
        case kPathGradientFill: {
            const bool backInMiddle = fill.centre != 0;
            painter.drawImage(area.topLeft(),
                              rectangleGradient(area.size(), backInMiddle ? fill.back : fill.fore,
                                                backInMiddle ? fill.fore : fill.back));
            return;
        }
        case kLinearGradientFill: {
            QLinearGradient gradient = linearGradient(QRectF(area), fill.gradientMode);
            gradient.setColorAt(0, QColor::fromRgba(fill.fore));
            gradient.setColorAt(1, QColor::fromRgba(fill.back));
            painter.fillRect(area, gradient);
            return;
        }
        default:
            painter.fillRect(area, solid);
            return;
    }
}

}  // namespace sketchkit
