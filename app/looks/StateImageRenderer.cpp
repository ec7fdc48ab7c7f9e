/*
 * Cuts one state's image out of the stacked picture and stretches it into a rectangle with fixed
 * corners.
 */
#include "app/looks/StateImageRenderer.h"

#include <qdrawutil.h>
#include <QPainter>

namespace tarvex {

StateImageRenderer::StateImageRenderer(QPixmap states, QSize stateSize, QMargins corners)
    : m_states(std::move(states)), m_stateSize(stateSize), m_corners(corners) {}

// A default renderer has a negative state height and counts 0 states, so Draw rejects each index.
int StateImageRenderer::StateCount() const {
    return m_stateSize.height() > 0 ? m_states.height() / m_stateSize.height() : 0;
}

void StateImageRenderer::Draw(QPainter& painter, const QRect& rect, int state) const {
    if (state < 0 || state >= StateCount() || rect.isEmpty()) {
        return;
    }
    // With states 20 pixels high, state 2 starts at y = 40.
    const QRect source(QPoint(0, state * m_stateSize.height()), m_stateSize);
    qDrawBorderPixmap(&painter, rect, m_corners, m_states, source, m_corners);
}

}  // namespace tarvex
