/*
 * Raises the drag flag on a left press and drops it on a left release, leaving it alone for other
 * buttons; QWidget then gets the event too.
 */
#include "flatmachine/controls/DragStatic.h"

#include <QMouseEvent>

namespace velmar {

void CDragStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CDragStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace velmar
