/*
 * Paints one picture, stretched and zoomed, at an offset taken from the scroll bars. SetPreview
 * supplies the picture, its stretch factors and the zoom bounds; SetZoom then changes the scale,
 * and paintEvent works out the final size and corrects the scroll ranges to it. Both bounds start
 * at 0, so SetPreview has to come before SetZoom for a zoom such as 1 to be taken.
 */
#include "flatmachine/dialogs/DlgView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velmar {
namespace {

int Scaled(double length, float zoom) {
    return static_cast<int>(std::lround(length * static_cast<double>(zoom)));
}

}  // namespace

CDlgView::CDlgView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    SetScrollSizes({kBaseSize, kBaseSize});
}

void CDlgView::SetPreview(const QImage& image, int cellHeight, int cellWidth, int minZoom,
                          int maxZoom) {
    SetScrollSizes({kBaseSize, kBaseSize});
    m_image = image;
    m_minZoom = minZoom;
    m_maxZoom = maxZoom;
    m_xFactor = 1.0;
    m_yFactor = 1.0;
    // A cell 12 wide and 8 high gives an x factor of 1.5, so a picture of 100 by 100 is drawn 150
    // by 100. Equal sides, or a divisor of zero, leave both factors at 1.
    if (cellWidth > cellHeight && cellHeight > 0) {
        m_xFactor = static_cast<double>(cellWidth) / cellHeight;
    } else if (cellWidth < cellHeight && cellWidth > 0) {
        m_yFactor = static_cast<double>(cellHeight) / cellWidth;
    }
    viewport()->update();
}

void CDlgView::SetZoom(float zoom) {
    if (zoom < static_cast<float>(m_minZoom) || zoom > static_cast<float>(m_maxZoom)) {
        return;
    }
    m_zoom = zoom;
    // A provisional size, 62 by 62 at zoom 2; the next paint of a picture replaces it with the
    // size drawn.
    SetScrollSizes({Scaled(kBaseSize, zoom) + 2, Scaled(kBaseSize, zoom) + 2});
    viewport()->update();
}

QSizeF CDlgView::DrawnSize() const {
    return {m_image.width() * m_xFactor, m_image.height() * m_yFactor};
}

void CDlgView::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) {
        return;
    }
    const QSizeF drawn = DrawnSize();
    const QSize zoomed(Scaled(drawn.width(), m_zoom), Scaled(drawn.height(), m_zoom));
    QPainter painter(viewport());
    painter.drawImage(
        QRect(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()), zoomed),
        m_image);
    if (zoomed != m_scrollSize) {
        // Scrolling reaches the whole picture from the next paint on.
        SetScrollSizes(zoomed);
    }
}

void CDlgView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    SetScrollSizes(m_scrollSize);
}

void CDlgView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CDlgView::SetScrollSizes(QSize size) {
    m_scrollSize = size;
    const QSize page = viewport()->size();
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    // A picture 300 wide in a viewport 200 wide scrolls from 0 to 100, so the ranges must be set
    // again whenever the viewport is resized.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - page.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - page.height()));
}

}  // namespace velmar
