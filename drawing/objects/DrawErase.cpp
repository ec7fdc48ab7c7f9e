#include "drawing/objects/DrawErase.h"
#include "drawing/document/RgbMasks.h"

#include <QPainter>

namespace sketchkit {
namespace {

QRegion cellsOf(const platform::Rect& area) {
    const platform::Rect cells = area.normalized();
    return cells.isEmpty() ? QRegion() : QRegion(cells.toQRect());
}

}  // namespace

CDrawErase::CDrawErase() = default;

// Only the outer rectangle's cells: an inner rectangle reaching past it takes
// cells away but never adds any.
CDrawErase::CDrawErase(const platform::Rect& outer, const platform::Rect& inner, QRgb colour)
    : CDrawObj(outer),
      m_region(cellsOf(outer).subtracted(cellsOf(inner))),
      m_colour(colour | kOpaque) {}

CDrawErase::CDrawErase(const platform::Rect& area, QRgb colour)
    : CDrawObj(area), m_region(cellsOf(area)), m_colour(colour | kOpaque) {}

CDrawErase::~CDrawErase() = default;

void CDrawErase::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                      bool /*noTracker*/) {
    for (const QRect& cells : m_region) {
        painter.fillRect(cells, QColor::fromRgba(m_colour));
    }
}

}  // namespace sketchkit
