#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QRgb>

namespace handykit {

// Gives alpha 0, colour kept, to every pixel of a 32-bit ARGB picture whose value
// equals `colour` (with `match`) or differs from it (without). Other formats are
// left alone.
VEK_EXPORT void TransparentBitmap(QImage& picture, QRgb colour, bool match);

}  // namespace handykit
