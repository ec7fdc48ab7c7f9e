/*
 * Paints a button as a swatch of its stored colour and lets the user pick another in Qt's colour
 * dialog.
 */
#include "settings/pages/ColorButton.h"

#include "settings/controls/ColorRef.h"

#include <QColorDialog>
#include <QPainter>

namespace prefsmith {

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
    setMinimumSize(40, 20);
}

bool CColorButton::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(prefsmith::toQColor(m_colour));
    // A cancelled dialog returns an invalid colour, in which case the old one is kept.
    const bool picked = chosen.isValid();
    if (picked) {
        m_colour = prefsmith::fromQColor(chosen);
    }
    update();
    return picked;
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), prefsmith::toQColor(m_colour));
    // A frame, so that a swatch of the page's own colour still shows.
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline extends one past the rectangle's size, so 40 by 20 is drawn as 39 by 19
    // to stay inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace prefsmith
