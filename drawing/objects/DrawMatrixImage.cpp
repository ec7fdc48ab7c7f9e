/*
 * Keeps a block of cells as an ARGB picture and paints it scaled into the position, repeated along
 * a line from the anchor, or tiled over a rectangle. The position may have a negative width or
 * height, and that sign tells which way the repeats run, so the painting code normalises it only
 * where direction does not matter. ApplyColorMask changes the stored picture itself, and later
 * drawing shows the result. The drawing settings are read at each paint and decide whether a
 * repeat that does not fit is cut or left out.
 */
#include "drawing/objects/DrawMatrixImage.h"

#include "drawing/document/EditView.h"
#include "drawing/document/RgbMasks.h"
#include "settings/groups/DrawingToolSettings.h"
#include "utility/bitmap/BitmapConvert.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace sketchkit {
namespace {

// Gives an ARGB32 picture for every source format, which the code that reads pixels as QRgb
// depends on. Formats not named here go through 8-bit codes by way of `palette`; if that step
// fails the picture stays null, and Draw and ApplyColorMask then do nothing.
QImage argbCopy(const QImage& source, const QList<QRgb>& palette) {
    QImage picture;
    switch (source.format()) {
        case QImage::Format_Indexed8:
            handykit::Bitmap8ToOther(source, {0, 0, source.width(), source.height()}, picture,
                                     handykit::PixelFormat::Argb32);
            return picture;
        case QImage::Format_ARGB32:
        case QImage::Format_RGB888:
        case QImage::Format_RGB32:
            return source.convertToFormat(QImage::Format_ARGB32);
        default: {
            QImage cells;
            if (handykit::BitmapOtherTo8(source, palette, cells)) {
                handykit::Bitmap8ToOther(cells, {0, 0, cells.width(), cells.height()}, picture,
                                         handykit::PixelFormat::Argb32);
            }
            return picture;
        }
    }
}

// Whole-repeat cuts count a zero side as running forwards, the stamps count
// it as running backwards.
int forwardSign(std::int64_t side) {
    return side >= 0 ? 1 : -1;
}
int stampSign(std::int64_t side) {
    return side > 0 ? 1 : -1;
}

// A side computed from cell counts; a record's positions keep it small.
int toSide(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

bool contains(const std::vector<std::uint32_t>& colours, QRgb pixel) {
    // Alpha is left out of the comparison, so a pixel already made transparent by the mask still
    // matches by its colour.
    return std::any_of(colours.begin(), colours.end(), [pixel](std::uint32_t colour) {
        return ((colour ^ pixel) & kRgbMask) == 0;
    });
}

}  // namespace

// The region stays in page coordinates. m_regionOrigin keeps the corner where the picture lay at
// construction, so the region still fits the picture's cells after the object has moved.
CDrawMatrixImage::CDrawMatrixImage(const platform::Rect& rect, QSize gap, const QImage& source,
                                   const QList<QRgb>& palette, std::optional<QRegion> region)
    : CDrawObj(rect),
      m_gap(gap),
      m_picture(argbCopy(source, palette)),
      m_region(std::move(region)),
      m_regionOrigin(rect.normalized().left, rect.normalized().top) {}

// A line copy offers two handles, and its second stands for handle 5 of the base class. Position,
// cursor and dragging all go through this mapping, so they agree on which handle is meant.
int CDrawMatrixImage::baseHandle(int handle) const {
    return m_nMode == kLineCopy && handle == 2 ? 5 : handle;
}

int CDrawMatrixImage::GetHandleCount() const {
    return m_nMode == kLineCopy ? 2 : 8;
}

QPoint CDrawMatrixImage::GetHandle(int handle) const {
    return CDrawObj::GetHandle(baseHandle(handle));
}

Qt::CursorShape CDrawMatrixImage::GetHandleCursor(int handle) const {
    return CDrawObj::GetHandleCursor(baseHandle(handle));
}

void CDrawMatrixImage::MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) {
    CDrawObj::MoveHandleTo(baseHandle(handle), cell, square, view);
}

// Pushes each side outward by half a picture, whichever way the position runs. With a picture 10
// wide, left 10 and right 50 become 5 and 55, and the reversed 50 and 10 become 55 and 5.
platform::Rect CDrawMatrixImage::GetRect() const {
    const int sx = forwardSign(m_position.width());
    const int sy = forwardSign(m_position.height());
    const int halfWidth = m_picture.width() / 2 * sx;
    const int halfHeight = m_picture.height() / 2 * sy;
    return {m_position.left - halfWidth, m_position.top - halfHeight, m_position.right + halfWidth,
            m_position.bottom + halfHeight};
}

void CDrawMatrixImage::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                            bool /*noTracker*/) {
    if (m_picture.isNull()) {
        return;
    }
    painter.save();
    switch (m_nMode) {
        case kLineCopy:
            drawLineCopy(painter);
            break;
        case kMatrixCopy:
            drawMatrixCopy(painter);
            break;
        default:
            // The picture is scaled to fill the position; as the rectangle is normalised, a
            // reversed position does not mirror it.
            painter.drawImage(m_position.normalized().toQRect(), m_picture);
            break;
    }
    painter.restore();
}

void CDrawMatrixImage::fillWithTiles(QPainter& painter, const platform::Rect& rect) const {
    QBrush tiles(m_picture);
    // The pattern is tied to the position's starting corner and not to the painter's origin, so a
    // tile boundary falls on that corner in both directions. The rectangle passed in only limits
    // what is painted.
    tiles.setTransform(QTransform::fromTranslate(m_position.left, m_position.top));
    painter.fillRect(rect.normalized().toQRect(), tiles);
}

// The line runs from the first tile (the anchor) to the corner of the
// position that lies opposite the corner they share.
void CDrawMatrixImage::drawLineCopy(QPainter& painter) const {
    const platform::Rect p = m_position.normalized();
    const platform::Rect a = m_anchor.normalized();
    // Finds the corner shared with the anchor and measures how far the opposite corner has moved.
    // An anchor of 0 to 10 both ways and a position of 0 to 40 by 0 to 30 give (30, 20). If no
    // corner is shared it stays (0, 0) and is handled as a vertical line.
    QPoint direction;
    if (p.left == a.left && p.top == a.top) {
        direction = {p.right - a.right, p.bottom - a.bottom};
    } else if (p.right == a.right && p.bottom == a.bottom) {
        direction = {p.left - a.left, p.top - a.top};
    } else if (p.top == a.top && p.right == a.right) {
        direction = {p.left - a.left, p.bottom - a.bottom};
    } else if (p.bottom == a.bottom && p.left == a.left) {
        direction = {p.right - a.right, p.top - a.top};
    }
    const bool wholeRepeats = GetDrawParameters(DrawLineCopy) != 0;
    const int f = m_position.left;
    const int g = m_position.top;
    const std::int64_t width = m_position.width();
    const std::int64_t height = m_position.height();
    // Draw has already returned for a null picture, so neither size is zero in the divisions
    // below.
    const std::int64_t sx = m_picture.width();
    const std::int64_t sy = m_picture.height();
    if (direction.x() == 0) {
        // Whole tiles that fit: a height of 35 with tiles of 10 gives 3, and the 5 cells left over
        // stay unpainted when whole repeats are on.
        const std::int64_t n = std::abs(height) / sy;
        fillWithTiles(painter, wholeRepeats ? platform::Rect{f, g, toSide(f + sx),
                                                             toSide(g + (sy + m_gap.height()) * n *
                                                                            forwardSign(height))}
                                            : p);
        return;
    }
    if (direction.y() == 0) {
        const std::int64_t n = std::abs(width) / sx;
        fillWithTiles(
            painter,
            wholeRepeats
                ? platform::Rect{f, g, toSide(f + (sx + m_gap.width()) * n * forwardSign(width)),
                                 toSide(g + sy)}
                : p);
        return;
    }
    // Both parts of the direction are non-zero here, and stampAlong needs that because it divides
    // by the horizontal part and by the slope.
    stampAlong(painter, direction);
}

// Stamps step along the axis the line climbs faster than the tile; the last
// one is cut to the length left, or left out for whole repeats.
void CDrawMatrixImage::stampAlong(QPainter& painter, QPoint direction) const {
    const double slope = static_cast<double>(direction.y()) / direction.x();
    const int sx = m_picture.width();
    const int sy = m_picture.height();
    const std::int64_t width = m_position.width();
    const std::int64_t height = m_position.height();
    // Compares the line with the tile's diagonal. For a 10 by 10 tile and direction (30, 60) the
    // slope is 2, above 1, so stamps advance 10 down and 5 across.
    const bool vertical = std::abs(static_cast<double>(sy) / sx) < std::abs(slope);
    QPoint step;
    std::int64_t count = 0;
    int rest = 0;
    if (vertical) {
        step.setY(stampSign(height) * sy);
        step.setX(static_cast<int>(std::trunc(step.y() / slope)));
        // Rounds up so that a partial stamp is counted: a length of 35 with tiles of 10 gives 4
        // stamps and a rest of 5. A rest of 0 means that the last stamp is whole too.
        count = (std::abs(height) + sy - 1) / sy;
        rest = static_cast<int>(std::abs(height) % sy);
    } else {
        step.setX(stampSign(width) * sx);
        step.setY(static_cast<int>(std::trunc(step.x() * slope)));
        count = (std::abs(width) + sx - 1) / sx;
        rest = static_cast<int>(std::abs(width) % sx);
    }
    const bool wholeRepeats = GetDrawParameters(DrawLineCopy) != 0;
    const bool backwards = vertical ? step.y() < 0 : step.x() < 0;
    const platform::Rect a = m_anchor.normalized();
    QPoint stamp(a.left, a.top);
    for (std::int64_t index = 0; index < count; ++index, stamp += step) {
        if (index + 1 < count || rest == 0) {
            painter.drawImage(stamp, m_picture);
            continue;
        }
        if (wholeRepeats) {
            break;
        }
        // A backward line keeps the tile's far part, at the stamp's far edge.
        const int kept = backwards ? (vertical ? sy : sx) - rest : 0;
        if (vertical) {
            painter.drawImage(QPoint(stamp.x(), stamp.y() + kept), m_picture,
                              QRect(0, kept, sx, rest));
        } else {
            painter.drawImage(QPoint(stamp.x() + kept, stamp.y()), m_picture,
                              QRect(kept, 0, rest, sy));
        }
    }
}

void CDrawMatrixImage::drawMatrixCopy(QPainter& painter) const {
    // With the setting at 0 the whole position is covered, and tiles at its far sides may be cut.
    if (GetDrawParameters(DrawMatrixCopy) == 0) {
        fillWithTiles(painter, m_position.normalized());
        return;
    }
    const std::int64_t width = m_position.width();
    const std::int64_t height = m_position.height();
    const std::int64_t tileWidth = m_picture.width() + m_gap.width();
    const std::int64_t tileHeight = m_picture.height() + m_gap.height();
    // The gap could bring a step to zero or below; leaving here avoids a division by zero.
    if (tileWidth <= 0 || tileHeight <= 0) {
        return;
    }
    const int f = m_position.left;
    const int g = m_position.top;
    // The division drops a part tile and the sign puts the direction back: without a gap, a width
    // of -35 and tiles of 10 give 3 across, painted 30 cells backwards from the start.
    const std::int64_t across = std::abs(width) / tileWidth;
    const std::int64_t down = std::abs(height) / tileHeight;
    fillWithTiles(painter, {f, g, toSide(f + tileWidth * across * forwardSign(width)),
                            toSide(g + tileHeight * down * forwardSign(height))});
}

void CDrawMatrixImage::ApplyColorMask(EditView& view, bool ignoreCopyMode) {
    if (m_picture.isNull()) {
        return;
    }
    // Mode 0 switches off the tests on the selected colours; cells outside the region and those in
    // a function line colour are still masked.
    const int mode = ignoreCopyMode ? 0 : m_copyMode;
    std::vector<std::uint32_t> selected;
    view.GetSelectedColor(selected, true);
    const std::vector<std::uint32_t> funcLines = view.GetFuncLineColor();
    const int width = m_picture.width();
    for (int y = 0; y < m_picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool outside = m_region && !m_region->contains(m_regionOrigin + QPoint(x, y));
            // Mode 2 takes out the selected colours, mode 1 everything but them.
            const bool masked = (mode == 2 && contains(selected, row[x])) ||
                                (mode == 1 && !contains(selected, row[x]));
            if (outside || masked || contains(funcLines, row[x])) {
                // Clears the alpha and keeps the colour. Nothing here sets alpha again, so a
                // further call can only hide more cells, even if the selection has changed since.
                row[x] &= kRgbMask;
            }
        }
    }
}

}  // namespace sketchkit
