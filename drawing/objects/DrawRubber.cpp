/*
 * Sets square blocks in its own copy of the canvas and paints the part changed so far. EraseAt
 * widens m_position with every block, and Draw shows that area of the copy.
 */
#include "drawing/objects/DrawRubber.h"

#include "settings/groups/DrawingToolSettings.h"

#include <QPainter>

namespace sketchkit {
namespace {

constexpr int kRubberRadiusKey = 0;

}  // namespace

CDrawRubber::CDrawRubber() : m_size(GetRubberParameters(kRubberRadiusKey)) {}

CDrawRubber::CDrawRubber(const platform::Rect& canvasRect, QPoint point, const QImage& canvas,
                         std::uint8_t code)
    : CDrawObj(platform::Rect{}),
      m_canvas(canvasRect, canvas),
      m_code(code),
      m_size(GetRubberParameters(kRubberRadiusKey)) {
    EraseAt(point);
}

CDrawRubber::~CDrawRubber() = default;

void CDrawRubber::EraseAt(QPoint point) {
    // Without a writable canvas the position must not grow either, or Draw would claim cells that
    // were never set.
    if (!m_canvas.IsWritable()) {
        return;
    }
    m_canvas.SetSquare(point, m_size, m_code);
    m_position = UniteArea(m_position, m_canvas.BoxAround(point, m_size));
}

void CDrawRubber::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                       bool /*noTracker*/) {
    m_canvas.Draw(painter, m_position.normalized());
}

}  // namespace sketchkit
