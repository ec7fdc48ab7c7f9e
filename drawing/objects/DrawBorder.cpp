/*
 * Draws a border of one code along the edge of a flooded area, inside or outside it by a setting.
 * The constructor does the work in a fixed order: flood from the point, widen the area by the
 * border's width, invert the region for an inner border, cut to the chosen side, then recolour
 * cells in a copy of the canvas. Draw just paints that copy. If the flood or the cut leaves
 * nothing, the copy stays null and nothing is drawn.
 */
#include "drawing/objects/DrawBorder.h"

#include "drawing/objects/CellFlood.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

// The Border settings.
constexpr int kBorderOuter = 0;
constexpr int kBorderCurrentPlace = 1;

std::size_t cellIndex(int i, int j, int width) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(i);
}

}  // namespace

CDrawBorder::CDrawBorder(const platform::Rect& range, const platform::Rect& canvasRect,
                         QPoint point, const QImage& canvas, int side, int width, std::uint8_t code,
                         const std::vector<std::uint32_t>& colours)
    : CDrawFill(range, point),
      m_width(std::max(width, 0)),
      m_outer(GetBorderParameters(kBorderOuter) != 0),
      m_currentPlace(GetBorderParameters(kBorderCurrentPlace) != 0),
      m_range(range.normalized()) {
    m_region = Flood(canvas, {.colours = colours, .limit = m_range});
    FitToRegion();
    if (m_region.isEmpty()) {
        return;
    }
    const platform::Rect area = m_position;
    // Room for the border itself, and for an inner one, room for the outside cells it is measured
    // from.
    m_position = {area.left - m_width, area.top - m_width, area.right + m_width,
                  area.bottom + m_width};
    if (!m_outer) {
        // The border lies inside the area: it borders the canvas round it.
        const platform::Rect data = canvasRect.normalized();
        // Exclusive-or with the canvas rectangle leaves the cells the flood did not take. The
        // painting loop can then serve both kinds, as it colours cells that are outside the region
        // but near it.
        m_region = (data.isEmpty() ? QRegion() : QRegion(data.toQRect())).xored(m_region);
    }
    CutToSide(side, point);
    if (m_position.isEmpty()) {
        return;
    }
    // Cells that get no border keep the canvas codes copied here, so painting the whole bitmap
    // leaves them looking as before.
    m_borderBitmap = canvas.copy(m_position.toQRect());
    const auto w = static_cast<int>(m_position.width());
    const auto h = static_cast<int>(m_position.height());
    std::vector<std::uint8_t> inRegion(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (const QRect& cells : m_region.intersected(m_position.toQRect())) {
        for (int y = cells.top(); y <= cells.bottom(); ++y) {
            const std::size_t first =
                cellIndex(cells.left() - m_position.left, y - m_position.top, w);
            std::fill_n(inRegion.begin() + static_cast<std::ptrdiff_t>(first), cells.width(),
                        std::uint8_t{1});
        }
    }
    const bool sideColumn = side == kLeft || side == kRight;
    const bool sideRow = side == kTop || side == kBottom;
    for (int j = 0; j < h; ++j) {
        const int y = m_position.top + j;
        uchar* row = m_borderBitmap.scanLine(j);
        for (int i = 0; i < w; ++i) {
            const int x = m_position.left + i;
            const bool inRange =
                x >= m_range.left && x < m_range.right && y >= m_range.top && y < m_range.bottom;
            // The clicked column or row stays in the bitmap after the cut, but is coloured only
            // when the setting asks for it.
            const bool clickedLine =
                !m_currentPlace && ((sideColumn && x == point.x()) || (sideRow && y == point.y()));
            if (inRange && !clickedLine && inRegion[cellIndex(i, j, w)] == 0 &&
                NearArea(inRegion, i, j)) {
                row[i] = code;
            }
        }
    }
}

CDrawBorder::~CDrawBorder() = default;

void CDrawBorder::CutToSide(int side, QPoint point) {
    platform::Rect& p = m_position;
    // The clicked line itself is kept: rectangles exclude their right and bottom, so those get the
    // point plus one, while left and top take the point as it is.
    switch (side) {
        case kLeft:
            p.right = point.x() + 1;
            break;
        case kRight:
            p.left = point.x();
            break;
        case kTop:
            p.bottom = point.y() + 1;
            break;
        case kBottom:
            p.top = point.y();
            break;
        default:
            break;
    }
    // The edge just set at the point needs no clamping; the others may have been pushed out of
    // bounds by the widening.
    if (side != kRight) {
        p.left = std::max(p.left, 0);
    }
    if (side != kBottom) {
        p.top = std::max(p.top, 0);
    }
    if (side != kLeft) {
        p.right = std::min(p.right, m_range.right);
    }
    if (side != kTop) {
        p.bottom = std::min(p.bottom, m_range.bottom);
    }
    p = p.normalized();
}

// An inner border wider than one cell counts only the cells in line with
// (i, j), so that its corners stay square.
bool CDrawBorder::NearArea(const std::vector<std::uint8_t>& inRegion, int i, int j) const {
    const auto w = static_cast<int>(m_position.width());
    const auto h = static_cast<int>(m_position.height());
    const bool inLineOnly = !m_outer && m_width >= 2;
    // Searches a square of 2 * width + 1 cells, cut to the bitmap. With width 1 and a region of
    // one cell, its eight neighbours find it, diagonals included. With width 0 the square is the
    // cell itself, which the caller knows to be outside the region, so nothing is coloured.
    for (int y = std::max(0, j - m_width); y <= std::min(h - 1, j + m_width); ++y) {
        for (int x = std::max(0, i - m_width); x <= std::min(w - 1, i + m_width); ++x) {
            if (inLineOnly && x != i && y != j) {
                continue;
            }
            if (inRegion[cellIndex(x, y, w)] != 0) {
                return true;
            }
        }
    }
    return false;
}

void CDrawBorder::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                       bool /*noTracker*/) {
    if (!m_borderBitmap.isNull()) {
        const platform::Rect place = m_position.normalized();
        painter.drawImage(QPoint(place.left, place.top), m_borderBitmap);
    }
}

}  // namespace sketchkit
