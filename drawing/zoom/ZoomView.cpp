/*
 * Joins a zoom ratio to a pair of scroll bars and converts between cells and viewport pixels. The
 * ratio lives in the ZoomState and the scroll position in the bars, and each conversion reads both
 * afresh. A zoom about a cell changes the ratio, then refreshes the scroll ranges, notifies
 * derived views and recentres, in that order; the zooms that fit the canvas stop after notifying.
 * The view also paints its own frame and scroll bar corner, and replaces the distance of a page
 * scroll.
 */
#include "drawing/zoom/ZoomView.h"

#include "drawing/zoom/SliderBar.h"
#include "settings/groups/MainSettings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOption>

#include <algorithm>
#include <limits>

namespace sketchkit {
namespace {

// The zoom of one click of the zoom tool.
constexpr float kClickFactor = 1.5f;

// NotifyScroll's code after recentring.
constexpr int kScrollRecentred = 3;

// Mapping runs in 64 bits, so a result beyond the range of int saturates here rather than wrapping
// to the other side of the canvas.
int clampedToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

CZoomView::CZoomView(QWidget* parent)
    : QAbstractScrollArea(parent), m_zoom(GetMainIconSize(GetMainParameters(MainIconMode), true)) {
    setHorizontalScrollBar(new SliderBar(Qt::Horizontal));
    setVerticalScrollBar(new SliderBar(Qt::Vertical));
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { stepPage(*bar, action); });
    }
}

CZoomView::~CZoomView() = default;

void CZoomView::SetZoomSizes(QSize cells) {
    m_zoom.setLogicalSize(cells);
    UpdateScrollSizes();
}

void CZoomView::updateScrollBar(QScrollBar& bar, int total, int client) {
    // A canvas that fits the client gets the range 0 to 0, so its scroll position can only be 0.
    bar.setRange(0, std::max(0, total - client));
    // This gives the slider its length in proportion to the visible part; the distance a page
    // moves comes from stepPage.
    bar.setPageStep(std::max(1, client));
    bar.setSingleStep(m_zoom.lineStep());
}

void CZoomView::UpdateScrollSizes() {
    const QSize client = viewport()->size();
    const QSize total = m_zoom.totalDeviceSize(client);
    updateScrollBar(*horizontalScrollBar(), total.width(), client.width());
    updateScrollBar(*verticalScrollBar(), total.height(), client.height());
    viewport()->update();
}

void CZoomView::SetZoomMargin(QSize margin) {
    m_zoom.setMargin(margin);
    UpdateScrollSizes();
}

void CZoomView::SetZoom(float zoom) {
    m_zoom.setZoom(zoom);
    UpdateScrollSizes();
}

void CZoomView::afterZoom(QPoint centre) {
    // The ranges must come first: the bars clamp their values, so recentring after a zoom in would
    // stop at the end of the old, shorter range.
    UpdateScrollSizes();
    NotifyZoom();
    CenterOnLogical(centre);
}

void CZoomView::ZoomIn(std::optional<QPoint> cell, float factor) {
    // The centre has to be read before the zoom changes, because ClientCenter maps through the
    // current ratio.
    const QPoint centre = cell.value_or(ClientCenter());
    m_zoom.zoomIn(factor);
    afterZoom(centre);
}

void CZoomView::ZoomOut(std::optional<QPoint> cell, float factor) {
    const QPoint centre = cell.value_or(ClientCenter());
    m_zoom.zoomOut(factor);
    afterZoom(centre);
}

void CZoomView::ZoomInStep(float step, std::optional<QPoint> cell) {
    const QPoint centre = cell.value_or(ClientCenter());
    if (m_zoom.zoomInStep(step)) {
        // A refused step skips all of this, so the view neither scrolls nor notifies.
        afterZoom(centre);
    }
}

void CZoomView::ZoomOutStep(float step, std::optional<QPoint> cell) {
    const QPoint centre = cell.value_or(ClientCenter());
    if (m_zoom.zoomOutStep(step)) {
        afterZoom(centre);
    }
}

void CZoomView::ZoomOriginal(std::optional<QPoint> cell) {
    m_zoom.setZoom(1.0f);
    // The two factors cancel, 1 x 1.5 / 1.5 = 1, and each call runs afterZoom, so derived views
    // get two zoom and two scroll notifications.
    ZoomIn(cell, kClickFactor);
    ZoomOut(cell, kClickFactor);
}

void CZoomView::ZoomMax(std::optional<QPoint> cell) {
    m_zoom.setZoom(static_cast<float>(m_zoom.maximumZoom()));
    ZoomIn(cell, 1.0f);
    ZoomOut(cell, 1.0f);
}

void CZoomView::ZoomClickAt(QPoint client) {
    const QPoint cell = ClientToDoc(client);
    if (m_zoomClick == ZoomClick::In) {
        ZoomIn(cell, kClickFactor);
    } else if (m_zoomClick == ZoomClick::Out) {
        ZoomOut(cell, kClickFactor);
    }
}

// A magnifying glass, its lens transparent, the hot spot at the lens centre.
QCursor CZoomView::ZoomCursor() {
    QPixmap glass(32, 32);
    glass.fill(Qt::transparent);
    QPainter painter(&glass);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wider white strokes go down first and leave a light rim round the black ones, so the
    // glass shows on dark cells too.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QRectF(3, 3, 17, 17));
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(3, 3, 17, 17));
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    // Painting must end before the pixmap is handed on to the cursor.
    painter.end();
    // The lens spans 3 to 20 on both axes, so its centre is 11.5, truncated to 11.
    return QCursor(glass, 11, 11);
}

void CZoomView::ZoomFull() {
    if (m_zoom.zoomFull(maximumViewportSize())) {
        UpdateScrollSizes();
        NotifyZoom();
    }
}

void CZoomView::ZoomFitAxis(bool fitWidth) {
    if (m_zoom.zoomFitAxis(fitWidth, maximumViewportSize())) {
        UpdateScrollSizes();
        NotifyZoom();
    }
}

QPoint CZoomView::ClientCenter() const {
    const QSize client = viewport()->size();
    return ClientToDoc(QPoint(client.width() / 2, client.height() / 2));
}

void CZoomView::CenterOnLogical(QPoint cell) {
    const CellMapping mapping = m_zoom.mapping();
    const QSize client = viewport()->size();
    // At zoom 2, cell 100 starts at pixel 200, so a client 300 wide scrolls to 200 - 150 = 50. The
    // bar clamps the value, so a cell near an edge of the canvas may end up off centre.
    horizontalScrollBar()->setValue(clampedToInt(mapping.toDevice(cell.x()) - client.width() / 2));
    verticalScrollBar()->setValue(clampedToInt(mapping.toDevice(cell.y()) - client.height() / 2));
    NotifyScroll(kScrollRecentred);
}

QPoint CZoomView::GetScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint CZoomView::DocToClient(QPoint cell) const {
    const CellMapping mapping = m_zoom.mapping();
    const QPoint scroll = GetScrollPosition();
    return {clampedToInt(mapping.toDevice(cell.x()) - scroll.x()),
            clampedToInt(mapping.toDevice(cell.y()) - scroll.y())};
}

QRect CZoomView::DocToClient(const platform::Rect& cells) const {
    const platform::Rect normal = cells.normalized();
    const QPoint topLeft = DocToClient(QPoint(normal.left, normal.top));
    const QPoint bottomRight = DocToClient(QPoint(normal.right, normal.bottom));
    // The right and bottom cells are exclusive, so the size is the distance between two cell
    // starts. Below zoom 1 it can be zero: at 0.5, cells 1 and 2 both start at pixel 1.
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

QPoint CZoomView::ClientToDoc(QPoint client) const {
    const CellMapping mapping = m_zoom.mapping();
    const QPoint scroll = GetScrollPosition();
    // Widening before the addition keeps a large scroll position plus a client point from
    // overflowing int.
    return {clampedToInt(mapping.toCell(std::int64_t{client.x()} + scroll.x())),
            clampedToInt(mapping.toCell(std::int64_t{client.y()} + scroll.y()))};
}

platform::Rect CZoomView::ClientToDoc(const QRect& client) const {
    if (client.isEmpty()) {
        return {};
    }
    const QPoint first = ClientToDoc(client.topLeft());
    // QRect's bottom right is the last pixel inside, so its cell is included, and adding 1 makes
    // the edge exclusive. At zoom 3, unscrolled, pixels 0 to 5 give cells 0 up to 2.
    const QPoint last = ClientToDoc(client.bottomRight());
    return {first.x(), first.y(), last.x() + 1, last.y() + 1};
}

void CZoomView::NotifyZoom() {}

void CZoomView::NotifyScroll(int /*code*/) {}

void CZoomView::NotifyCross(QPoint /*client*/) {}

void CZoomView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The conversions read the bars' new values, so a repaint is enough and the distances go
    // unused.
    viewport()->update();
}

bool CZoomView::event(QEvent* event) {
    if (event->type() != QEvent::Paint) {
        return QAbstractScrollArea::event(event);
    }
    paintFrame(static_cast<QPaintEvent*>(event)->region());
    // The event ends here; passing it on would let the base class paint the frame again.
    return true;
}

void CZoomView::paintFrame(const QRegion& exposed) {
    QPainter painter(this);
    const QScrollBar& across = *horizontalScrollBar();
    const QScrollBar& down = *verticalScrollBar();
    // Where QAbstractScrollArea paints its corner: between both bars, when
    // no corner widget takes the place.
    const bool corner = across.isVisible() && down.isVisible() && cornerWidget() == nullptr;
    QStyleOption cornerOption;
    cornerOption.initFrom(this);
    // The bars lie in containers of their own.
    cornerOption.rect =
        QRect(QPoint(down.mapTo(this, QPoint()).x(), across.mapTo(this, QPoint()).y()),
              QSize(down.width(), across.height()));
    // The rectangles of a region do not overlap, so drawing everything once under each clip paints
    // no pixel twice over.
    for (const QRect& rect : exposed) {
        painter.setClipRect(rect);
        if (corner) {
            style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &cornerOption, &painter, this);
        }
        drawFrame(&painter);
    }
}

void CZoomView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The range is the total less the client, and a negative margin adds the client's size, so
    // both depend on the new viewport.
    UpdateScrollSizes();
}

void CZoomView::stepPage(QScrollBar& bar, int action) {
    int direction = 0;
    if (action == QAbstractSlider::SliderPageStepAdd) {
        direction = 1;
    } else if (action == QAbstractSlider::SliderPageStepSub) {
        direction = -1;
    } else {
        // Line steps, drags and jumps to either end keep the bar's own behaviour.
        return;
    }
    const int step = m_zoom.pageStep(GetMainParameters(MainBigGrid));
    // Qt emits the action after moving the slider position but before updating the value, so
    // value() is still the old position. Setting the position here replaces Qt's page move,
    // clamped to the range, and Qt then takes the value from it.
    bar.setSliderPosition(bar.value() + direction * step);
}

}  // namespace sketchkit
