/*
 * Times a drag with the right button and decides from its length whether a menu request counts as
 * a click.
 */
#include "app/views/RightDrag.h"

#include <utility>

namespace tarvex {

RightDrag::RightDrag(Clock clock) : m_clock(std::move(clock)) {}

void RightDrag::OnMouseMove(bool rightHeld, QPoint client) {
    if (!rightHeld) {
        m_ptRightDrag.reset();
        return;
    }
    if (!m_bRightDragging && m_ptRightDrag.has_value()) {
        m_nRightDragStart = m_clock();
        m_bRightDragging = true;
    }
    m_ptRightDrag = client;
}

bool RightDrag::EndForMenu() {
    const bool dragged = m_bRightDragging && m_clock() - m_nRightDragStart > kMenuThreshold;
    m_nRightDragStart = {};
    m_bRightDragging = false;
    // After a long drag the point stays, so a further move with the button held starts a drag at
    // once.
    if (!dragged) {
        m_ptRightDrag.reset();
    }
    return !dragged;
}

}  // namespace tarvex
