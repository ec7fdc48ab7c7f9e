/*
 * Turns a tip text into a painted pop-up window. ShowTips drives the work: it has the text cut and
 * measured, which fills m_parts and m_sizeWnd, then places the window, then shows it. paintEvent
 * draws from the same m_parts, so nothing is cut again while painting. Measuring and drawing share
 * the two fonts picked in the constructor; a font changed for only one of them would make texts
 * overrun their boxes.
 */
#include "settings/popups/TipWnd.h"

#include "language/LanguageHelper.h"

#include <QApplication>
#include <QPainter>

namespace prefsmith {

namespace {

// Title or single text; separator line; first body line; second body line.
const QColor kTitleColour(255, 0, 0);
const QColor kSeparatorColour(255, 0, 255);
const QColor kFirstLineColour(0, 0, 255);
const QColor kSecondLineColour(72, 72, 72);
constexpr int kTitleSize = 9;
constexpr int kBodySize = 6;

// A font whose cell is twice `size` pixels high.
QFont tipFont(const QString& face, int size) {
    QFont font(face);
    // A pixel size, not a point size, keeps the height independent of the screen's resolution: 9
    // gives 18 pixels, 6 gives 12.
    font.setPixelSize(2 * size);
    return font;
}

// The first top-level window that is a QMainWindow or derives from one; null when there is none,
// which ShowTips handles.
QWidget* mainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QMainWindow")) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

CTipWnd::CTipWnd(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QString face = CLanguageHelper::GetCurLanguage() == u"Chinese" ? u"宋体"_qs : u"Arial"_qs;
    m_titleFont = tipFont(face, kTitleSize);
    m_bodyFont = tipFont(face, kBodySize);
}

void CTipWnd::ShowTips(QPoint pt, const QString& text, int index, const QString&) {
    // The index alone decides whether a tip is repeated: a new text for the index shown last is
    // ignored, even after the window was hidden.
    if (index == m_nLastIndex || index < 0 || text.isEmpty()) {
        return;
    }
    // Has to run before GetShowTipWndPoint, which reads m_sizeWnd.
    GetShowTipWndRect(text, m_sizeWnd);
    const QWidget* main = mainWindow();
    const QRect area = main != nullptr ? main->frameGeometry() : QRect(pt, m_sizeWnd);
    setGeometry(QRect(GetShowTipWndPoint(area, pt), m_sizeWnd));
    show();
    raise();
    // Draws at once, which also covers a window that was already visible and has only received a
    // new text.
    repaint();
    m_nLastIndex = index;
}

void CTipWnd::GetShowTipWndRect(const QString& text, QSize& size, const QString&) {
    m_parts = prefsmith::tip::cutTip(text, [this](const QString& part, prefsmith::tip::Font font) {
        return GetTextSize(part, font);
    });
    size = m_parts.window;
}

QPoint CTipWnd::GetShowTipWndPoint(const QRect& rect, QPoint pt) const {
    return prefsmith::tip::tipWindowPoint(rect, pt, m_sizeWnd);
}

QSize CTipWnd::GetTextSize(const QString& text, prefsmith::tip::Font font) const {
    const QFontMetrics metrics(font == prefsmith::tip::Font::Title ? m_titleFont : m_bodyFont);
    // A text 50 pixels wide in a font 12 pixels high measures 68 by 14.
    return {metrics.horizontalAdvance(text) + 18, metrics.height() + 2};
}

void CTipWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect c = rect();
    const QRect titleBox(QPoint(c.left() + 8, c.top() + 4),
                         QPoint(c.right() - 4, c.top() + 4 + m_parts.titleHeight));
    painter.setFont(m_titleFont);
    painter.setPen(kTitleColour);
    if (!m_parts.multi) {
        painter.drawText(titleBox, Qt::AlignCenter | Qt::TextSingleLine, m_parts.lines[0]);
        return;
    }
    painter.drawText(titleBox, Qt::AlignCenter | Qt::TextSingleLine, m_parts.title);
    // QRect's corners are inclusive. With a title height of 20 the box runs from 4 to 24, so
    // bottom is 25, the separator lies at 29 and the first body line starts at 32.
    const int bottom = titleBox.bottom() + 1;
    painter.setPen(QPen(kSeparatorColour, 2));
    painter.drawLine(0, bottom + 4, m_sizeWnd.width(), bottom + 4);
    painter.setFont(m_bodyFont);
    const QRect first(c.left() + 8, bottom + 7, c.width() - 12, m_parts.lineHeights[0]);
    painter.setPen(kFirstLineColour);
    painter.drawText(first, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_parts.lines[0]);
    // The third line is measured into the window's height but has no place of its own.
    const QRect second(first.left(), first.bottom() + 1, first.width(), m_parts.lineHeights[1]);
    painter.setPen(kSecondLineColour);
    painter.drawText(second, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_parts.lines[1]);
}

}  // namespace prefsmith
