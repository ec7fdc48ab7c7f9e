#pragma once

#include "drawing/pickers/FillDescription.h"
#include "platform/support/Export.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

class QColor;
class QPainter;

namespace sketchkit {

// The largest picture a picture fill takes, in pixels.
inline constexpr qint64 kMaxFillPicturePixels = 64LL * 1024 * 1024;

// The picture in the image file at `path`; a null image when the file cannot
// be read as an image or holds more than kMaxFillPicturePixels.
VEK_EXPORT QImage LoadFillPicture(const QString& path);

// The picture of a picture fill, decoded once and kept until another file is
// asked for; a file that cannot be read gives a null image.
class VEK_EXPORT PictureCache {
public:
    const QImage& picture(const QString& path);

private:
    QString m_path;
    QImage m_picture;
    bool m_loaded = false;
};

// Fills `area` as `fill` says: a solid kind in `solid`, a
// hatch from the hatch table starting at the area's corner, `picture`
// stretched or wrapped, a path gradient from the centre to the area's edges,
// or a linear gradient from fore to back across the area in its mode. A kind
// that cannot draw (a null picture, an unknown hatch) leaves the area as it was.
VEK_EXPORT void PaintFill(QPainter& painter, const QRect& area, const FillDescription& fill,
                          const QColor& solid, const QImage& picture);

}  // namespace sketchkit
