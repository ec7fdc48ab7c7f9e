/*
 * Paints a text as a tool box tab of the current style and sizes itself from the font; a new text
 * triggers both layout and repaint.
 */
#include "app/workspace/ToolBoxCaption.h"

#include <QPainter>
#include <QStyleOptionToolBox>

namespace tarvex {

ToolBoxCaption::ToolBoxCaption(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text) {
    // Makes Qt repaint on enter and leave, so the hover state that initFrom reads is shown.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ToolBoxCaption::setText(const QString& text) {
    m_text = text;
    updateGeometry();
    update();
}

QSize ToolBoxCaption::sizeHint() const {
    return {fontMetrics().horizontalAdvance(m_text) + 12, fontMetrics().height() + 6};
}

void ToolBoxCaption::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionToolBox option;
    option.initFrom(this);
    option.text = m_text;
    style()->drawControl(QStyle::CE_ToolBoxTab, &option, &painter, this);
}

}  // namespace tarvex
