/*
 * Makes small pictures of a canvas: the used cells within its data rectangle are cut out and
 * scaled to fit a box of 180 by 240. The width and height handed back are those of the cut-out
 * cells, not of the picture, and they stay unchanged when the result is a null image.
 */
#include "machinebase/StitchbedType.h"
#include "utility/bitmap/BitmapBounds.h"
#include "utility/geometry/RectFit.h"

#include <algorithm>

namespace stitchbed {
namespace {

constexpr platform::Rect kThumbBox{0, 0, 180, 240};

}  // namespace

QImage CStitchbedType::GetThumbImage(const QString& viewType, std::uint32_t& width,
                                     std::uint32_t& height) {
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, viewType) || !canvas->pBitmap) {
        return {};
    }
    platform::Rect used = canvas->rcData;
    // `used` goes in as the data rectangle and comes back as the bounds of the cells in use.
    if (!handykit::GetBitmapRect(*canvas->pBitmap, used)) {
        return {};
    }
    QImage copy = canvas->pBitmap->copy(used.toQRect());
    if (copy.format() != QImage::Format_Indexed8) {
        return {};
    }
    return GetBitmapThumbImage(copy, width, height);
}

QImage CStitchbedType::GetBitmapThumbImage(const QImage& bitmap, std::uint32_t& width,
                                           std::uint32_t& height) {
    if (bitmap.isNull()) {
        return {};
    }
    const QRect fitted =
        handykit::StretchRect(kThumbBox, bitmap.width(), bitmap.height()).toQRect();
    width = static_cast<std::uint32_t>(bitmap.width());
    height = static_cast<std::uint32_t>(bitmap.height());
    // A long thin picture still shows as one cell across.
    return bitmap.scaled(std::max(fitted.width(), 1), std::max(fitted.height(), 1),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace stitchbed
