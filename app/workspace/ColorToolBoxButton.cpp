/*
 * Paints one palette cell from three stored values: a colour number, style bits and an offset.
 * Each setter stores its value and asks for a repaint, so they may be called in any order. The
 * style also decides whether the mouse reaches the button.
 */
#include "app/workspace/ColorToolBoxButton.h"

#include <QPainter>

namespace tarvex {
namespace {

constexpr int kFrameWidth = 2;

}  // namespace

CColorToolBoxButton::CColorToolBoxButton(QWidget* parent) : CCustomToolBoxButton(parent) {
    setCheckable(true);
}

void CColorToolBoxButton::SetColor(int colour) {
    m_colour = colour;
    update();
}

void CColorToolBoxButton::SetStyle(int style) {
    m_style = style;
    // Only colour buttons are clicked; the others show what is chosen.
    setAttribute(Qt::WA_TransparentForMouseEvents, (style & kColourButton) == 0);
    update();
}

void CColorToolBoxButton::SetOffset(QPoint offset) {
    m_offset = offset;
    update();
}

void CColorToolBoxButton::paintEvent(QPaintEvent* /*event*/) {
    if (m_colour < 0 || m_colour > 255) {
        return;
    }
    QPainter painter(this);
    painter.translate(m_offset);
    // The square takes its side from the width and the number gets the height left over: a button
    // 44 wide and 60 high has an image square of 44 and a number line of 16 starting at y 44.
    const QRect square(0, 0, width(), width());
    if ((m_style & kDrawImage) != 0) {
        const QPixmap image = icon().pixmap(iconSize());
        painter.drawPixmap(square.center() - image.rect().center(), image);
        const bool framed = isChecked() || (m_style & kColourButton) == 0;
        painter.setPen(
            QPen(framed ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid),
                 framed ? kFrameWidth : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(square.adjusted(1, 1, -1, -1));
    }
    if ((m_style & kDrawNumber) != 0) {
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect line(0, square.bottom() + 1, width(), height() - square.height());
        const int flags =
            static_cast<int>((Qt::AlignHCenter | Qt::AlignTop).toInt()) | Qt::TextSingleLine;
        painter.drawText(line, flags, QString::number(m_colour));
    }
}

}  // namespace tarvex
