/*
 * Draws the pickers' button and relays what happens in the pop-up to the parent window. A click
 * marks the button active, opens the pop-up and reports the drop. Highlighted values are passed on
 * without being stored; the final one is stored, then reported as closed and as ended or
 * cancelled. m_active lasts from the click to that end and keeps the arrow drawn pushed.
 */
#include "drawing/pickers/DropDownButton.h"

#include "platform/messages/WindowMessage.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace sketchkit {
namespace {

// Offsets added to m_firstMessage, so parents rely on these numbers: with a first message of 100,
// a cancel arrives as 104.
enum MessageOffset { kHighlighted = 0, kDroppedDown = 1, kClosed = 2, kEnded = 3, kCancelled = 4 };

}  // namespace

DropDownButton::DropDownButton(int firstMessage, int controlId, QWidget* parent)
    : QPushButton(parent), m_firstMessage(firstMessage), m_controlId(controlId) {
    setFixedHeight(arrowSize() + 2 * kEdgeWidth);
    connect(this, &QPushButton::clicked, this, &DropDownButton::onClicked);
}

int DropDownButton::arrowSize() const {
    return std::max(5 * kEdgeWidth, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

QSize DropDownButton::minimumSizeHint() const {
    const int arrow = arrowSize();
    return {2 * kEdgeWidth + 2 * arrow, arrow + 2 * kEdgeWidth};
}

QSize DropDownButton::sizeHint() const {
    // The zero height lets only the width grow; the height stays that of the minimum.
    return minimumSizeHint().expandedTo(
        QSize(fontMetrics().horizontalAdvance(text()) + arrowSize() + 4 * kEdgeWidth, 0));
}

void DropDownButton::onClicked() {
    m_active = true;
    update();
    // QRect's bottom is the last row inside the button, so one more pixel is needed: at a height
    // of 20 the bottom is 19 and the pop-up starts at 20.
    openPopup(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
    notifyParent(kDroppedDown, currentValue());
}

void DropDownButton::PopupHighlighted(std::uint32_t value) {
    notifyParent(kHighlighted, value);
}

void DropDownButton::PopupEnded(bool chosen, std::uint32_t value) {
    m_active = false;
    // The value is stored before the messages go out, so the picker already holds it while the
    // parent handles them. After a cancel this puts the initial value back.
    takeValue(value);
    update();
    notifyParent(kClosed, value);
    notifyParent(chosen ? kEnded : kCancelled, value);
}

void DropDownButton::notifyParent(int offset, std::uint32_t value) {
    if (QWidget* parent = parentWidget()) {
        platform::sendWindowMessage(parent, m_firstMessage + offset, value, m_controlId, this);
    }
}

QRect DropDownButton::paintFrame(QPainter& painter) const {
    const int arrow = arrowSize();
    const QRect arrowRect(width() - arrow - kEdgeWidth, kEdgeWidth, arrow,
                          height() - 2 * kEdgeWidth);
    const bool pushed = m_active || isDown();
    qDrawWinButton(&painter, arrowRect, palette(), pushed, &palette().brush(QPalette::Button));
    QStyleOption option;
    option.initFrom(this);
    option.rect = arrowRect.adjusted(3, 3, -3, -3).translated(pushed ? QPoint(1, 1) : QPoint());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);

    qDrawWinPanel(&painter, rect(), palette(), true);
    return rect().adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth - arrow, -kEdgeWidth);
}

void DropDownButton::paintFocus(QPainter& painter, const QRect& area) const {
    if (!hasFocus()) {
        return;
    }
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = area.adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace sketchkit
