#include "flatmachine/commands/SlideDirectionPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace velmar {
namespace {

// Drawn on a 24 x 24 grid and scaled to the side asked for.
constexpr qreal kGrid = 24.0;
const QColor kArrowColour{0x20, 0x50, 0xA0};
const QColor kEdgeColour{0x40, 0x40, 0x40};

// An arrow along x from `fromX` to the head at `toX`, on the line y = 12.
void Arrow(QPainter& painter, qreal fromX, qreal toX) {
    const qreal head = toX > fromX ? -5.0 : 5.0;
    painter.setPen(QPen(kArrowColour, 2.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(fromX, 12.0), QPointF(toX + head * 0.6, 12.0));
    QPainterPath tip;
    tip.moveTo(toX, 12.0);
    tip.lineTo(toX + head, 7.0);
    tip.lineTo(toX + head, 17.0);
    tip.closeSubpath();
    painter.fillPath(tip, kArrowColour);
}

void Edge(QPainter& painter, qreal x) {
    painter.setPen(QPen(kEdgeColour, 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x, 3.0), QPointF(x, 21.0));
}

// The degrees that turn the picture of Left into that of `direction`.
qreal TurnFromLeft(SlideDirection direction) {
    switch (direction) {
        case SlideDirection::Up:
            return 90.0;
        case SlideDirection::Right:
            return 180.0;
        case SlideDirection::Down:
            return 270.0;
        case SlideDirection::Left:
        case SlideDirection::Middle:
            break;
    }
    return 0.0;
}

void Draw(QPainter& painter, SlideDirection direction) {
    if (direction == SlideDirection::Middle) {
        Edge(painter, 12.0);
        Arrow(painter, 1.0, 10.0);
        Arrow(painter, 23.0, 14.0);
        return;
    }
    painter.translate(kGrid / 2, kGrid / 2);
    painter.rotate(TurnFromLeft(direction));
    painter.translate(-kGrid / 2, -kGrid / 2);
    Edge(painter, 3.0);
    Arrow(painter, 21.0, 5.0);
}

}  // namespace

QPixmap SlideDirectionPicture(SlideDirection direction, int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / kGrid, side / kGrid);
    Draw(painter, direction);
    painter.end();
    return picture;
}

}  // namespace velmar
