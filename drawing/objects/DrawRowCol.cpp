/*
 * Shows a picture of finished cells at the object's position, either copied into the canvas or
 * painted. Both ways normalize the position first, so a rectangle with swapped edges lands in the
 * same place.
 */
#include "drawing/objects/DrawRowCol.h"

#include "utility/bitmap/BitmapCopy.h"

#include <QPainter>

#include <utility>

namespace sketchkit {

CDrawRowCol::CDrawRowCol() = default;

CDrawRowCol::CDrawRowCol(CNetworkView* view, const platform::Rect& rect, QImage picture)
    : CDrawObj(rect), m_pView(view), m_picture(std::move(picture)) {}

CDrawRowCol::~CDrawRowCol() = default;

void CDrawRowCol::CopyToBitmap(QImage& target, bool protect) {
    const platform::Rect cells = m_position.normalized();
    // The source starts at (0, 0) because the picture holds just this rectangle's cells; the
    // offset on the page goes in as the target point.
    const platform::Rect source{0, 0, static_cast<std::int32_t>(cells.width()),
                                static_cast<std::int32_t>(cells.height())};
    handykit::CopyBitmap(m_picture, target, source, {cells.left, cells.top}, protect);
}

void CDrawRowCol::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                       bool /*noTracker*/) {
    const platform::Rect cells = m_position.normalized();
    if (m_picture.isNull() || cells.isEmpty()) {
        return;
    }
    painter.drawImage(cells.toQRect(), m_picture);
}

}  // namespace sketchkit
