/*
 * Draws the pixels a line starts from once into a full-height image, then keeps one copy of each
 * run of equal rows plus a map from line row to kept row. CopyInto follows that map to rebuild the
 * full height in a picture.
 */
#include "flatmachine/simulation/LineGround.h"

#include "flatmachine/simulation/LinePixels.h"

#include <algorithm>
#include <cstring>

namespace velmar {

LineGround::LineGround(GroundKind kind, PixelWindow window, int height,
                       const std::function<void(LinePixels&)>& draw)
    : m_kind(kind), m_window(window) {
    QImage whole(window.width, height, QImage::Format_RGB32);
    if (whole.isNull()) {
        return;
    }
    {
        // The inner scope ends the painter that `pixels` may have opened before the rows of
        // `whole` are read.
        LinePixels pixels(whole, 0, height, window);
        draw(pixels);
        m_usedPainter = pixels.UsedPainter();
    }
    const auto bytes = static_cast<std::size_t>(window.width) * sizeof(QRgb);
    std::vector<int> kept;
    m_rowOf.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Only the row directly above is compared: rows A A B A keep 0, 2 and 3, and map to 0, 0,
        // 1, 2.
        if (y == 0 || std::memcmp(whole.constScanLine(y), whole.constScanLine(y - 1), bytes) != 0) {
            kept.push_back(y);
        }
        m_rowOf[static_cast<std::size_t>(y)] = static_cast<int>(kept.size()) - 1;
    }
    m_rows = QImage(window.width, static_cast<int>(kept.size()), QImage::Format_RGB32);
    if (m_rows.isNull()) {
        // With an empty map CopyInto copies no rows.
        m_rowOf.clear();
        return;
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        std::memcpy(m_rows.scanLine(static_cast<int>(k)), whole.constScanLine(kept[k]), bytes);
    }
}

void LineGround::CopyInto(QImage& picture, int top) const {
    const auto bytes =
        static_cast<std::size_t>(std::min(picture.width(), m_rows.width())) * sizeof(QRgb);
    const int height = std::min(static_cast<int>(m_rowOf.size()), picture.height() - top);
    std::uint8_t* row = picture.bits() + top * picture.bytesPerLine();
    for (int y = 0; y < height; ++y, row += picture.bytesPerLine()) {
        std::memcpy(row, m_rows.constScanLine(m_rowOf[static_cast<std::size_t>(y)]), bytes);
    }
}

}  // namespace velmar
