/*
 * Shows a scaled bitmap in a frameless window after a delay. Popup records the cursor and starts a
 * single-shot timer; its timeout places, masks and shows the window, and painting then draws the
 * cells, their labels and the grid. SetBitmap must have supplied an image and a scale of at least
 * 1, or Popup does nothing.
 */
#include "settings/popups/BitmapToolTipCtrl.h"

#include "settings/popups/BitmapTipLayout.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace prefsmith {

namespace bt = prefsmith::bitmaptip;

namespace {

const QColor kBackground(193, 234, 204);
const QColor kGrid(200, 200, 200);
// The height of the pointer the tip opens below.
constexpr int kCursorHeight = 32;
constexpr int kCornerRadius = 2;

}  // namespace

CBitmapToolTipCtrl::CBitmapToolTipCtrl(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &CBitmapToolTipCtrl::showAtCursor);
}

void CBitmapToolTipCtrl::SetBitmap(const QImage* bitmap, int scale) {
    // The tip is hidden and any pending show stopped before the picture changes, so an old timer
    // cannot bring up the new bitmap.
    Pop();
    m_bitmap = QImage();
    m_nScale = 0;
    if (bitmap != nullptr && !bitmap->isNull()) {
        // The deep copy lets the caller change or destroy its image afterwards.
        m_bitmap = bitmap->copy();
        m_nScale = scale;
    }
}

void CBitmapToolTipCtrl::SetColor(const std::map<int, int>& colours) {
    m_mapColor = colours;
}

void CBitmapToolTipCtrl::SetDelayTime(int milliseconds) {
    m_delay.setInterval(milliseconds);
}

void CBitmapToolTipCtrl::Popup(QPoint cursor) {
    // The position is stored even when the call returns early, so a tip still waiting opens at the
    // latest cursor. The running timer is not restarted: its delay counts from the first call.
    m_cursor = cursor;
    if (isVisible() || !hasPicture() || m_delay.isActive()) {
        return;
    }
    m_delay.start();
}

void CBitmapToolTipCtrl::Pop() {
    m_delay.stop();
    hide();
}

void CBitmapToolTipCtrl::showAtCursor() {
    if (!hasPicture()) {
        return;
    }
    const QSize size = bt::windowSize(m_bitmap.size(), m_nScale);
    const QPoint proposed = m_cursor + QPoint(0, kCursorHeight);
    // The proposed point can lie outside every screen, for example below the bottom edge, and
    // screenAt then returns null.
    const QScreen* screen = QGuiApplication::screenAt(proposed);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect workArea = screen != nullptr ? screen->availableGeometry() : QRect();
    const QPoint place =
        bt::placement(proposed, size, m_cursor, kCursorHeight, workArea).value_or(proposed);
    setGeometry(QRect(place, size));
    QBitmap shape(size);
    shape.fill(Qt::color0);
    QPainter outline(&shape);
    outline.setBrush(Qt::color1);
    outline.drawRoundedRect(QRect(QPoint(), size), kCornerRadius, kCornerRadius);
    // Painting on the bitmap has to be finished before it is used as the mask.
    outline.end();
    setMask(shape);
    show();
}

void CBitmapToolTipCtrl::paintEvent(QPaintEvent*) {
    if (!hasPicture()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const int s = m_nScale;
    const QSize cells = m_bitmap.size();
    // Each image pixel is stretched to a square of s by s window pixels.
    painter.drawImage(
        QRect(bt::kCellOrigin, bt::kCellOrigin, cells.width() * s, cells.height() * s), m_bitmap);
    const std::optional<int> points = bt::labelPointSize(s);
    // Only in the Indexed8 format is each scan-line byte a palette index, which is what the colour
    // map is keyed by.
    if (points && !m_mapColor.empty() && m_bitmap.format() == QImage::Format_Indexed8) {
        QFont font(u"sans-serif"_qs);
        font.setPointSize(*points);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (int row = 0; row < cells.height(); ++row) {
            const uchar* line = m_bitmap.constScanLine(row);
            for (int column = 0; column < cells.width(); ++column) {
                const std::optional<bt::CellLabel> label = bt::cellLabel(line[column], m_mapColor);
                if (!label) {
                    continue;
                }
                const QString text = QString::number(label->index);
                const QRectF box = metrics.boundingRect(QRectF(0, 0, s - 1, s - 1), 0, text);
                painter.setPen(label->white ? Qt::white : Qt::black);
                painter.drawText(QRectF(bt::labelPosition(column, row, s, box.size()), box.size()),
                                 text);
            }
        }
    }
    // The grid goes on last so that the cells and labels do not cover its lines.
    painter.setPen(QPen(kGrid, 1));
    const bt::GridLines grid = bt::gridLines(cells, s);
    const int right = cells.width() * s + bt::kCellOrigin;
    const int bottom = cells.height() * s + bt::kCellOrigin;
    for (const int y : grid.rowsY) {
        painter.drawLine(bt::kCellOrigin, y, right, y);
    }
    for (const int x : grid.columnsX) {
        painter.drawLine(x, bt::kCellOrigin, x, bottom);
    }
}

}  // namespace prefsmith
