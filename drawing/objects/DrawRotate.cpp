/*
 * Shows a selected range of the canvas turned about a centre cell. The constructor does the
 * preparation: it reduces the angle, works out the area the turn can reach and stores a picture,
 * and Draw only paints from that. Quarter turns are made cell by cell as palette indexes and cover
 * the whole position; other angles keep a copy of the range, which the painter rotates.
 */
#include "drawing/objects/DrawRotate.h"
#include "drawing/document/RgbMasks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sketchkit {
namespace {

int clampToSpan(std::int64_t value, std::int32_t low, std::int32_t high) {
    // Clamped while still 64 bits wide, so the cast to int cannot overflow.
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace

CDrawRotate::CDrawRotate() = default;

CDrawRotate::CDrawRotate(const platform::Rect& dataArea, const QImage& canvas,
                         const platform::Rect& range, QPoint centre, int angle, bool clear,
                         bool displayOnly, QRgb colour)
    : CDrawObj(platform::Rect{}),
      m_range(range.normalized()),
      m_centre(centre),
      m_angle((angle % 360 + 360) % 360),
      m_clear(clear),
      m_colour(colour | kOpaque) {
    const platform::Rect area = dataArea.normalized();
    const platform::Rect bounds{0, 0, static_cast<std::int32_t>(area.width()),
                                static_cast<std::int32_t>(area.height())};
    // Must be set before TurnQuarter, which sizes its picture by it. The angle is by now in 0 to
    // 359: -90 became 270 and 450 became 90.
    m_position = displayOnly ? m_range : Reach(bounds);
    if (m_angle == 0) {
        return;
    }
    if (IsQuarterTurn()) {
        m_quarterPicture = TurnQuarter(canvas);
    } else if (!m_range.isEmpty()) {
        // Guarded because QImage::copy takes the whole image when given a null rectangle.
        m_freePicture = canvas.copy(m_range.toQRect());
    }
}

CDrawRotate::~CDrawRotate() = default;

platform::Rect CDrawRotate::Reach(const platform::Rect& bounds) const {
    const platform::Rect& range = m_range;
    std::int64_t furthest = 0;
    for (const QPoint corner : {QPoint(range.left, range.top), QPoint(range.right, range.bottom),
                                QPoint(range.right, range.top), QPoint(range.left, range.bottom)}) {
        const auto dx = static_cast<double>(corner.x()) - m_centre.x();
        const auto dy = static_cast<double>(corner.y()) - m_centre.y();
        furthest = std::max(furthest, static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy)));
    }
    // The distance was cut to a whole number, so one more cell covers the lost fraction. A
    // furthest corner 3 across and 4 down gives 5, hence a reach of 6 on each side before the
    // clamp.
    const std::int64_t reach = furthest + 1;
    return {clampToSpan(m_centre.x() - reach, bounds.left, bounds.right),
            clampToSpan(m_centre.y() - reach, bounds.top, bounds.bottom),
            clampToSpan(m_centre.x() + reach, bounds.left, bounds.right),
            clampToSpan(m_centre.y() + reach, bounds.top, bounds.bottom)};
}

// Valid for quarter turns only, as 270 is the default case. Around (10, 10), cell (12, 10) goes to
// (10, 12) at 90 and to (10, 8) at 270.
QPoint CDrawRotate::QuarterTarget(QPoint cell) const {
    const QPoint c = m_centre;
    switch (m_angle) {
        case 90:
            return {c.x() + c.y() - cell.y(), c.y() + cell.x() - c.x()};
        case 180:
            return {2 * c.x() - cell.x(), 2 * c.y() - cell.y()};
        default:
            return {c.x() + cell.y() - c.y(), c.x() + c.y() - cell.x()};
    }
}

QImage CDrawRotate::TurnQuarter(const QImage& canvas) const {
    // The copying below moves one byte per cell, which holds for 8-bit indexed images only. A null
    // result makes Draw paint nothing.
    if (canvas.format() != QImage::Format_Indexed8 || m_position.isEmpty()) {
        return {};
    }
    const QRect position = m_position.toQRect();
    QImage turned = canvas.copy(position);
    // Only cells on the canvas are read; the range may reach past it.
    const QRect source = m_range.toQRect().intersected(canvas.rect());
    // Clearing comes before the turned cells are written, or it would wipe those that land back
    // inside the range.
    if (m_clear) {
        const QRect cleared = source.intersected(position).translated(-position.topLeft());
        for (int y = cleared.top(); y <= cleared.bottom(); ++y) {
            std::fill_n(turned.scanLine(y) + cleared.left(), cleared.width(), 0);
        }
    }
    for (int y = source.top(); y <= source.bottom(); ++y) {
        // Read from the canvas and not from `turned`, so cells already written are not turned
        // again.
        const uchar* row = canvas.constScanLine(y);
        for (int x = source.left(); x <= source.right(); ++x) {
            const QPoint target = QuarterTarget({x, y});
            if (position.contains(target)) {
                const QPoint cell = target - position.topLeft();
                turned.scanLine(cell.y())[cell.x()] = row[x];
            }
        }
    }
    return turned;
}

void CDrawRotate::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                       bool /*noTracker*/) {
    if (m_angle == 0) {
        return;
    }
    if (IsQuarterTurn()) {
        if (!m_quarterPicture.isNull()) {
            painter.drawImage(m_position.toQRect(), m_quarterPicture);
        }
        return;
    }
    if (m_clear && !m_range.isEmpty()) {
        painter.fillRect(m_range.toQRect(), QColor::fromRgba(m_colour));
    }
    if (m_freePicture.isNull()) {
        return;
    }
    // Turned about the centre cell's top-left corner, clockwise on the screen.
    painter.save();
    painter.translate(m_centre);
    painter.rotate(m_angle);
    // Qt applies the last transform first: the centre moves to the origin, the turn happens there,
    // and the first translate moves it back.
    painter.translate(-m_centre);
    painter.drawImage(m_range.toQRect(), m_freePicture);
    painter.restore();
}

}  // namespace sketchkit
