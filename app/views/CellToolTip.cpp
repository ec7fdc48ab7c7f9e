/*
 * Shows a small pop-up by the pointer and takes it away on events of its owner or the owner's
 * window. Show() stores the new tip, partly in the base control, then sizes and places the window,
 * and paintEvent() later draws from that stored state. ContentSize() and paintEvent() apply the
 * same margins, fonts and icon gap separately, so a change to one must be matched in the other.
 */
#include "app/views/CellToolTip.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace tarvex {
namespace {

constexpr int kMargin = 4;
constexpr int kIconGap = 6;
// Below and right of the pointer, clear of its arrow.
constexpr QPoint kPointerOffset{16, 20};

}  // namespace

// The tip is a window of its own over the view: the window system must pass
// the clicks it is under through to the view, not only Qt.
CCellToolTip::CCellToolTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (owner != nullptr) {
        owner->installEventFilter(this);
    }
}

void CCellToolTip::WatchOwnerWindow() {
    QWidget* owner = parentWidget();
    QWidget* window = owner != nullptr ? owner->window() : nullptr;
    if (window == m_watchedWindow) {
        return;
    }
    // The owner may have moved to another window, and the filter moves with it. The QPointer reads
    // as null once the old window is destroyed, so a dead object is never touched.
    if (m_watchedWindow != nullptr) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = window;
    if (window != nullptr) {
        window->installEventFilter(this);
    }
}

bool CCellToolTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::WindowBlocked:
            Pop();
            break;
        default:
            break;
    }
    // The base filter returns false, so the watched widget still gets the event.
    return QWidget::eventFilter(watched, event);
}

bool CCellToolTip::Holds(const CellTip& tip) {
    // After Pop() nothing matches, so the same tip can be shown again. The cell counts too: equal
    // words on the next cell still move the pop-up.
    return m_bActive && m_strText == tip.words.text && GetDesrciption() == tip.words.description &&
           GetIcon() == tip.icon && GetPoint() == tip.cell && GetRange() == tip.range;
}

bool CCellToolTip::Show(const CellTip& tip) {
    if (Holds(tip)) {
        return false;
    }
    Pop();
    m_strText = tip.words.text;
    GetDesrciption() = tip.words.description;
    SetIcon(tip.icon);
    SetPoint(tip.cell);
    SetRange(tip.range);
    m_bActive = !m_strText.isEmpty();
    if (m_bActive) {
        WatchOwnerWindow();
        // Sizing comes first because Place() reads the new width and height.
        resize(ContentSize());
        Place();
        show();
        update();
    }
    return true;
}

void CCellToolTip::Pop() {
    m_bActive = false;
    hide();
}

QFont CCellToolTip::TextFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QSize CCellToolTip::ContentSize() {
    const QFontMetrics textMetrics(TextFont());
    const QFontMetrics descriptionMetrics(font());
    const QString& description = GetDesrciption();
    int width = textMetrics.horizontalAdvance(m_strText);
    int height = textMetrics.height();
    if (!description.isEmpty()) {
        width = std::max(width, descriptionMetrics.horizontalAdvance(description));
        height += descriptionMetrics.height();
    }
    // Icon 0 is a valid icon; only negative numbers mean none. A 100 by 30 text block with a 20 by
    // 20 icon gives 134 by 38.
    if (GetIcon() >= 0) {
        const QSize icon = GetIconSize();
        width += icon.width() + kIconGap;
        height = std::max(height, icon.height());
    }
    return {width + 2 * kMargin, height + 2 * kMargin};
}

void CCellToolTip::Place() {
    QPoint at = QCursor::pos() + kPointerOffset;
    if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        // On a screen spanning 0 to 1919, a tip 200 wide stops at 1719. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp forbids, so a tip wider
        // than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
}

void CCellToolTip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().toolTipBase());
    painter.setPen(palette().color(QPalette::Mid));
    // The outline is drawn one pixel beyond the rectangle's size, so without the adjustment the
    // right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    int left = kMargin;
    if (GetIcon() >= 0) {
        const QSize icon = GetIconSize();
        OnDrawIcon(painter, QRect(QPoint(kMargin, kMargin), icon));
        left += icon.width() + kIconGap;
    }
    painter.setPen(palette().color(QPalette::ToolTipText));
    const QFontMetrics textMetrics(TextFont());
    painter.setFont(TextFont());
    // Text is drawn from its baseline, hence the added ascent.
    painter.drawText(QPoint(left, kMargin + textMetrics.ascent()), m_strText);
    const QString& description = GetDesrciption();
    if (!description.isEmpty()) {
        painter.setFont(font());
        painter.drawText(
            QPoint(left, kMargin + textMetrics.height() + QFontMetrics(font()).ascent()),
            description);
    }
}

}  // namespace tarvex
