/*
 * Runs one selection in a pop-up window: it places the window by its owner, turns pointer and key
 * events into highlight changes, and leads the ways of closing to end(). Derived classes supply
 * the items, the travel between them and the final value, which changeHighlight() and end() pass
 * to the owner.
 */
#include "drawing/pickers/DropDownPopup.h"

#include "drawing/pickers/DropDownButton.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

namespace sketchkit {

QRect KeepOnScreen(QPoint corner, QSize size, int ownerHeight, const QRect& screen) {
    QRect window(corner, size);
    if (window.right() > screen.right()) {
        window.moveRight(screen.right());
    }
    // Tested after the right edge, so a window wider than the screen keeps its left side visible.
    if (window.left() < screen.left()) {
        window.moveLeft(screen.left());
    }
    if (window.bottom() > screen.bottom()) {
        // With the corner at y 1000, an owner 24 high and a window 200 high, the top moves to 776
        // and the last row is 975, just above the owner.
        window.moveTop(corner.y() - ownerHeight - size.height());
    }
    return window;
}

DropDownPopup::DropDownPopup(DropDownButton& owner) : QWidget(&owner, Qt::Popup), m_owner(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves would arrive only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void DropDownPopup::popUp(QPoint corner, QSize size) {
    const QScreen* screen = m_owner.screen();
    setGeometry(KeepOnScreen(corner, size, m_owner.height(),
                             screen != nullptr ? screen->geometry() : QRect(corner, size)));
    show();
    setFocus();
}

void DropDownPopup::changeHighlight(int item) {
    // Moves within one item stop here, without a repaint or a message.
    if (item == highlighted()) {
        return;
    }
    std::uint32_t value = 0;
    const bool tell = highlight(item, value);
    update();
    if (tell) {
        m_owner.PopupHighlighted(value);
    }
}

void DropDownPopup::mouseMoveEvent(QMouseEvent* event) {
    const int item = itemAt(event->position().toPoint());
    // Off the items the last highlight stays. The test is for -1 alone, as lower codes are text
    // rows.
    if (item != -1) {
        changeHighlight(item);
    }
}

void DropDownPopup::mouseReleaseEvent(QMouseEvent* event) {
    end(rect().contains(event->position().toPoint()));
}

void DropDownPopup::keyPressEvent(QKeyEvent* event) {
    if (const auto move = TravelOfKey(event->key())) {
        changeHighlight(travel(highlighted(), *move));
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            end(true);
            return;
        case Qt::Key_Escape:
            end(false);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void DropDownPopup::closeEvent(QCloseEvent* event) {
    // Closed from outside: a press elsewhere or the application losing the focus.
    if (!m_ending) {
        end(false);
    }
    QWidget::closeEvent(event);
}

bool DropDownPopup::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

void DropDownPopup::end(bool chosen) {
    if (m_ending) {
        return;
    }
    // Set before anything else, because hiding the window or a dialog run by finish() can lead to
    // a close event, which must not end the selection a second time.
    m_ending = true;
    // Hidden first, which gives the mouse and the keys back, so that a
    // dialog the choice opens has them.
    hide();
    const std::uint32_t value = finish(chosen);
    m_owner.PopupEnded(chosen, value);
    // Deletion is deferred because end() runs inside the pop-up's own event handlers.
    deleteLater();
}

}  // namespace sketchkit
