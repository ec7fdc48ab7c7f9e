/*
 * Walks the picture once, in place, with a single comparison serving both the matching and the
 * differing case.
 */
#include "utility/bitmap/TransparentBitmap.h"

#include <algorithm>
#include <span>

namespace handykit {

void TransparentBitmap(QImage& picture, QRgb colour, bool match) {
    if (picture.isNull() || picture.format() != QImage::Format_ARGB32) {
        return;
    }
    for (int y = 0; y < picture.height(); ++y) {
        // ARGB32 rows are arrays of 32-bit values by Qt's layout.
        const std::span<QRgb> row(reinterpret_cast<QRgb*>(picture.scanLine(y)),
                                  static_cast<std::size_t>(picture.width()));
        std::for_each(row.begin(), row.end(), [colour, match](QRgb& pixel) {
            // Alpha takes part in the comparison: for colour 0x00102030, pixel 0xFF102030 counts
            // as different, so only a false match clears it.
            if ((pixel == colour) == match) {
                pixel &= RGB_MASK;
            }
        });
    }
}

}  // namespace handykit
