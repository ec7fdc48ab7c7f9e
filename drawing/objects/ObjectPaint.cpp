#include "drawing/objects/ObjectPaint.h"

#include "platform/journal/Journal.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <array>

namespace sketchkit {
namespace {

// Dash and gap lengths in pen widths, by dash style 1 to 4.
const std::array<QList<qreal>, 4> kDashPatterns = {
    QList<qreal>{3, 1},
    QList<qreal>{1, 1},
    QList<qreal>{3, 1, 1, 1},
    QList<qreal>{3, 1, 1, 1, 1, 1},
};

}  // namespace

QPen MakeObjectPen(QRgb colour, int width, int dashStyle, int dashCap) {
    QPen pen(QColor::fromRgba(colour), width);
    pen.setJoinStyle(Qt::MiterJoin);
    if (dashStyle >= 1 && dashStyle <= 4) {
        pen.setDashPattern(kDashPatterns[static_cast<std::size_t>(dashStyle - 1)]);
        pen.setCapStyle(dashCap == 0 ? Qt::FlatCap : Qt::RoundCap);
        return pen;
    }
    // A thin solid line covers the cells of both its end points, a wide one
    // ends flat at them.
    pen.setCapStyle(width <= 1 ? Qt::SquareCap : Qt::FlatCap);
    return pen;
}

void LogObjectError(int line, const QString& text) {
    platform::String_Print(u".\\DRAWOBJ"_qs, line, platform::kJournalError, text);
}

void DrawDot(QPainter& painter, QPoint cell, const QPen& pen) {
    const qreal side = std::max(1, pen.width());
    const QPointF centre = CellPoint(cell);
    painter.fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), pen.brush());
}

void StrokeThrough(QPainter& painter, std::span<const QPointF> line, std::span<const QPoint> points,
                   const QPen& pen) {
    painter.setPen(pen);
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
    if (pen.style() == Qt::SolidLine && pen.width() <= 1) {
        for (const QPoint point : points) {
            DrawDot(painter, point, pen);
        }
    }
}

}  // namespace sketchkit
