#include "app/workspace/CustomToolBoxButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace tarvex {

CCustomToolBoxButton::CCustomToolBoxButton(QWidget* parent) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

// QToolButton's own press handling would toggle the check on release; the
// page owns the pressed state, so the events go to it instead.
void CCustomToolBoxButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit leftButtonDown(m_index);
    }
    event->accept();
}

void CCustomToolBoxButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit leftButtonUp(m_index);
    }
    event->accept();
}

void CCustomToolBoxButton::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(m_index, rect().contains(event->position().toPoint()));
    event->accept();
}

void CCustomToolBoxButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit leftDoubleClick(m_index);
    }
    event->accept();
}

void CCustomToolBoxButton::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuAt(m_index, event->globalPos());
    event->accept();
}

}  // namespace tarvex
