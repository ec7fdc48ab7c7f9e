#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"

#include "utility/geometry/RectFit.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmar {
namespace {

QColor penColour(CraftCxPen pen) {
    switch (pen) {
        case CraftCxPen::Centre:
            return {255, 255, 255};
        case CraftCxPen::Neck:
            return {255, 255, 0};
        case CraftCxPen::Current:
            return {255, 0, 0};
        default:
            break;
    }
    return {0, 255, 255};
}

int ceilDiv(int whole, std::int64_t part) {
    return static_cast<int>((whole + part - 1) / part);
}

}  // namespace

void PaintCraftCxOutline(QPainter& painter, const QRect& area,
                         const std::optional<CraftCxOutline>& outline) {
    painter.fillRect(area, Qt::black);
    if (!outline)
        return;
    const tagCraftCxPieceGeometry& g = outline->geometry;
    const platform::Rect fitted = StretchRect(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()}, g.Width,
        g.Height);
    if (fitted.isEmpty())
        return;
    const int penWidth =
        std::max(ceilDiv(g.Width, fitted.width()), ceilDiv(g.Height, fitted.height()));
    painter.save();
    painter.setClipRect(area);
    painter.translate(fitted.left, fitted.top);
    painter.scale(static_cast<double>(fitted.width()) / g.Width,
                  static_cast<double>(fitted.height()) / g.Height);
    for (const CraftCxStroke& stroke : outline->strokes) {
        painter.setPen(QPen(penColour(stroke.pen), penWidth));
        painter.drawPolyline(stroke.points.data(), static_cast<int>(stroke.points.size()));
    }
    painter.restore();
}

CCraftCxDiagramFrame::CCraftCxDiagramFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void CCraftCxDiagramFrame::SetOutline(std::optional<CraftCxOutline> outline) {
    m_outline = std::move(outline);
    update();
}

void CCraftCxDiagramFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    PaintCraftCxOutline(painter, contentsRect(), m_outline);
}

void CCraftCxDiagramFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace velmar
