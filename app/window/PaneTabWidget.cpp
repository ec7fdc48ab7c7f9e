#include "app/window/PaneTabWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace tarvex {

void PaneTabWidget::paintEvent(QPaintEvent* event) {
    // In document mode the tab widget draws no frame.
    if (documentMode()) {
        QTabWidget::paintEvent(event);
        return;
    }
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    // The pane as QTabWidget lays it out.
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    QPainter painter(this);
    for (const QRect& exposed : event->region()) {
        painter.setClipRect(exposed);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }
}

}  // namespace tarvex
