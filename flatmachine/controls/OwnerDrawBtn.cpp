/*
 * Paints the whole button itself, without the style's frame. Each setter stores its value and asks
 * for a repaint, and paintEvent then draws the edge and face from the stored state with the text
 * on top.
 */
#include "flatmachine/controls/OwnerDrawBtn.h"

#include "flatmachine/controls/Edge3D.h"
#include "settings/controls/ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmar {

COwnerDrawBtn::COwnerDrawBtn(QWidget* parent) : QPushButton(parent) {}

void COwnerDrawBtn::SetSelected(bool selected) {
    m_bSelected = selected;
    update();
}

void COwnerDrawBtn::SetShape(int shape) {
    m_nShape = shape;
    update();
}

void COwnerDrawBtn::SetColor(std::uint32_t color) {
    m_crColor = color;
    update();
}

void COwnerDrawBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetSelected(!m_bSelected);
    }
    QPushButton::mousePressEvent(event);
}

void COwnerDrawBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect item = rect();
    DrawFace(painter, item);
    // DrawFace leaves the pen in the button colour, in which the text would vanish on an
    // unselected face.
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(item, Qt::AlignCenter | Qt::TextWordWrap, text());
}

void COwnerDrawBtn::DrawFace(QPainter& painter, const QRect& item) const {
    const EdgeLook look = m_bSelected ? EdgeLook::Sunken : EdgeLook::Raised;
    const QColor button = palette().color(QPalette::Button);
    painter.setPen(button);
    painter.setBrush(m_bSelected ? prefsmith::toQColor(m_crColor) : button);
    if (m_nShape == kSquare) {
        drawEdge3D(painter, item, look, palette());
        // Starts inside the two-pixel edge: a 40 by 20 button gets its face in columns 2 to 37 and
        // rows 2 to 17.
        painter.drawRect(outlineOf(item.adjusted(2, 2, -2, -2)));
    } else if (m_nShape == kRound) {
        drawRoundEdge3D(painter, item, look, palette());
        painter.drawEllipse(outlineOf(item.adjusted(3, 3, -3, -3)));
    }
}

}  // namespace velmar
