#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"
#include "utility/bitmap/PixelFormat.h"

#include <QImage>
#include <QList>
#include <QRgb>

namespace handykit {

// Copies `rect` of an 8-bit canvas, one cell per pixel, into a new picture of
// `format`: 16-bit 555, 565 or grey, 24-bit RGB, 32-bit RGB, ARGB or
// premultiplied ARGB. False, `result` untouched, for another format or source,
// or a rectangle that is empty or not inside the canvas.
VEK_EXPORT bool Bitmap8ToOther(const QImage& source, const platform::Rect& rect, QImage& result,
                               PixelFormat format);
// The same for the two formats Qt cannot draw: ARGB 1555 (alpha bit set for
// colours at least half opaque) and CMYK (inks and black in percent, the
// inverse of what BitmapOtherTo8 reads).
VEK_EXPORT bool Bitmap8ToOther(const QImage& source, const platform::Rect& rect, RawBitmap& result,
                               PixelFormat format);

// Converts a picture to a new 8-bit canvas over `palette` (1 to 256 colours):
// each pixel becomes the index of the nearest palette colour, a 4-bit index
// stays itself. False, `result` untouched, for a picture it cannot read:
// formats other than those ValidColor accepts, 8-bit indexed, a buffer smaller
// than its size and stride say.
VEK_EXPORT bool BitmapOtherTo8(const RawPicture& source, const QList<QRgb>& palette,
                               QImage& result);
VEK_EXPORT bool BitmapOtherTo8(const QImage& source, const QList<QRgb>& palette, QImage& result);

// Gives a canvas `palette` as its colour table, every colour opaque; other
// pictures are left alone.
VEK_EXPORT void SetPalette(QImage& canvas, const QList<QRgb>& palette);

}  // namespace handykit
