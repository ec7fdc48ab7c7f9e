/*
 * Draws the hatch styles as a grid of cells and turns mouse and key input into messages to the
 * owner. Pointer moves and arrow keys go through changeHighlight, which sets the highlighted cell
 * and m_nValue together. Choosing a style only sends the m_nValue already held.
 */
#include "drawing/pickers/HatchWellWnd.h"

#include "drawing/pickers/DropDownButton.h"
#include "drawing/pickers/HatchStyles.h"
#include "platform/messages/WindowMessage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sketchkit {

CHatchWellWnd::CHatchWellWnd(QWidget* parent)
    : QWidget(parent),
      m_grid{.count = kHatchStyleCount,
             .columns = 9,
             .cell = {kCellSize, kCellSize},
             .margin = kEdgeWidth} {
    setFocusPolicy(Qt::StrongFocus);
    // Qt reports moves without a pressed button only under mouse tracking; hovering would
    // highlight nothing without it.
    setMouseTracking(true);
}

void CHatchWellWnd::LayoutGrid() {
    setFixedSize(m_grid.size());
}

void CHatchWellWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
    // The sample is painted after its cell and would cover it completely without this inset.
    const int inset = m_grid.margin + 1;
    for (int style = 0; style < m_grid.count; ++style) {
        const QRect cell = m_grid.rect(style);
        PaintGridCell(painter, palette(), cell, style == m_current, false);
        const QRect sample = cell.adjusted(inset, inset, -inset, -inset);
        if (const auto brush = HatchBrush(style, m_crFore, m_crBack)) {
            // The tile repeats from the brush origin, so resetting it per cell starts each sample
            // with the tile's top-left pixel.
            painter.setBrushOrigin(sample.topLeft());
            painter.fillRect(sample, *brush);
        }
    }
}

void CHatchWellWnd::mouseMoveEvent(QMouseEvent* event) {
    const int cell = m_grid.at(event->position().toPoint());
    // Off the cells the last highlight stays.
    if (cell != -1) {
        changeHighlight(cell);
    }
}

void CHatchWellWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (m_grid.at(event->position().toPoint()) != -1) {
        notify(kChosen);
    }
}

void CHatchWellWnd::keyPressEvent(QKeyEvent* event) {
    if (const auto move = TravelOfKey(event->key())) {
        changeHighlight(m_grid.travel(m_current, *move));
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            notify(kChosen);
            return;
        case Qt::Key_Escape:
            m_nValue = m_nInitialValue;
            notify(kRestored);
            return;
        default:
            // The base class ignores the key, which lets the parent widget handle it.
            QWidget::keyPressEvent(event);
    }
}

void CHatchWellWnd::changeHighlight(int cell) {
    // Moves within one cell stop here, so they neither repaint nor send again.
    if (cell == m_current) {
        return;
    }
    m_current = cell;
    m_nValue = cell;
    update();
    notify(kHighlighted);
}

void CHatchWellWnd::notify(int message) {
    if (m_pOwner) {
        platform::sendWindowMessage(m_pOwner, message, static_cast<std::uintptr_t>(m_nValue), 0,
                                    this);
    }
}

}  // namespace sketchkit
