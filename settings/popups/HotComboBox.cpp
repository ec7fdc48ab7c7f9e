/*
 * Paints a two-pixel border over a combo box and shows the current item's tip beside its open
 * list. Enter and move events make the box hot and start the hover timer, which polls the cursor
 * and clears the state once the pointer has left. The tip timer starts in Init and acts only while
 * the list is visible. Items and tips are kept in two lists that share the row number, so they
 * have to be filled and emptied together.
 */
#include "settings/popups/HotComboBox.h"

#include "platform/messages/WindowMessage.h"
#include "settings/popups/TipWnd.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QPainter>

namespace prefsmith {

namespace {

constexpr int kHoverInterval = 10;
constexpr int kTipInterval = 500;

void draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft,
                const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the top-right and bottom-left corner pixels take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

CHotComboBox::CHotComboBox(QWidget* parent) : QComboBox(parent) {
    // Without tracking, move events come only while a button is held, and a pointer already inside
    // could not make the box hot again.
    setMouseTracking(true);
    m_hoverTimer.setInterval(kHoverInterval);
    m_tipTimer.setInterval(kTipInterval);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CHotComboBox::OnHoverTick);
    connect(&m_tipTimer, &QTimer::timeout, this, &CHotComboBox::OnTipTick);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so changes
    // made by code send the parent nothing.
    connect(this, &QComboBox::activated, this, &CHotComboBox::OnSelEndOk);
}

void CHotComboBox::Init() {
    // A later call keeps the tip window and its running timer and only empties the lists.
    if (m_wndTip == nullptr) {
        m_wndTip = new CTipWnd(this);
        m_tipTimer.start();
    }
    ClearAllIItemText();
}

void CHotComboBox::AddItem(const QString& text, const QString& tip) {
    // The tip goes in at the same row as the item. An item added with plain addItem would shift
    // the tips of all items added after it.
    addItem(text);
    m_arrTips.append(tip);
}

void CHotComboBox::ClearAllIItemText() {
    clear();
    m_arrTips.clear();
}

QString CHotComboBox::GetCurTipText(int index) const {
    return index >= 0 && index < m_arrTips.size() ? m_arrTips[index] : QString();
}

void CHotComboBox::OnHoverTick() {
    // The timer goes on running while the pointer is inside; only the first check that finds it
    // outside ends the hot state.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        return;
    }
    m_hoverTimer.stop();
    m_bHot = false;
    update();
}

void CHotComboBox::OnTipTick() {
    QAbstractItemView* list = view();
    if (m_wndTip == nullptr || !list->isVisible()) {
        return;
    }
    const int index = list->currentIndex().row();
    if (index < 0) {
        return;
    }
    const QRect dropped(list->mapToGlobal(QPoint(0, 0)), list->size());
    const int itemHeight = list->sizeHintForRow(0);
    const int top = list->indexAt(QPoint(0, 0)).row();
    // The tip goes five pixels right of the list, level with the lower edge of the current row.
    // With 20-pixel rows, row 3 topmost and row 5 current, that is 20 * (5 - 3 + 1) = 60 pixels
    // below the list's top. The first row's height stands for all rows.
    m_wndTip->ShowTips({dropped.right() + 1 + 5, dropped.top() + itemHeight * (index - top + 1)},
                       GetCurTipText(index), index, u"|"_qs);
}

void CHotComboBox::DrawBorder(QPainter& painter, bool hot) {
    const QPalette& colours = palette();
    QRect r = rect().adjusted(1, 1, -1, -1);
    if (hot) {
        draw3dRect(painter, r, colours.color(QPalette::Shadow), colours.color(QPalette::Midlight));
        // Back out to the widget's edge: the first ring lies one pixel inside, this one around it.
        r.adjust(-1, -1, 1, 1);
        draw3dRect(painter, r, colours.color(QPalette::Dark), colours.color(QPalette::Light));
        return;
    }
    const QColor face = colours.color(QPalette::Button);
    // Both rings in the button colour cover what the base class painted there, which makes the
    // border look flat.
    draw3dRect(painter, r, face, face);
    r.adjust(-1, -1, 1, 1);
    draw3dRect(painter, r, face, face);
}

void CHotComboBox::paintEvent(QPaintEvent* event) {
    // The base class paints first; in the other order it would paint over the border.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    DrawBorder(painter, drawsSunken());
}

void CHotComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    m_bFocus = true;
    update();
}

void CHotComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    m_bFocus = false;
    update();
}

void CHotComboBox::enterEvent(QEnterEvent* event) {
    becomeHot();
    QComboBox::enterEvent(event);
}

void CHotComboBox::mouseMoveEvent(QMouseEvent* event) {
    becomeHot();
    QComboBox::mouseMoveEvent(event);
}

void CHotComboBox::becomeHot() {
    // With the focus the border is sunken already, so no polling starts. If the focus goes while
    // the pointer is inside, the next mouse move makes the box hot.
    if (m_bFocus || m_bHot) {
        return;
    }
    m_bHot = true;
    m_hoverTimer.start();
    update();
}

void CHotComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The tip timer cannot do this: its tick returns early once the list is closed.
    if (m_wndTip != nullptr) {
        m_wndTip->hide();
    }
}

void CHotComboBox::OnSelEndOk(int index) {
    if (index < 0 || parentWidget() == nullptr) {
        return;
    }
    const QString text = itemText(index);
    // The message carries the address of the local text, so a receiver that needs it later must
    // copy the string.
    platform::sendWindowMessage(parentWidget(), WM_HOTCOMBO_SELENDOK,
                                reinterpret_cast<std::uintptr_t>(&text), index, this);
}

}  // namespace prefsmith
