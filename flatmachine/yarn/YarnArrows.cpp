#include "flatmachine/yarn/YarnArrows.h"

#include <QPainter>
#include <QPolygon>

namespace velmar {
namespace {

constexpr int kSide = 16;

// A dark blue arrow across the image, its head at the right.
QImage RightArrow() {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRect(2, 6, 7, 4);
    painter.drawPolygon(QPolygon({QPoint(9, 2), QPoint(14, 8), QPoint(9, 14)}));
    return image;
}

}  // namespace

std::vector<QPixmap> YarnArrowImages() {
    const QImage right = RightArrow();
    return {QPixmap::fromImage(right.mirrored(true, false)), QPixmap::fromImage(right)};
}

}  // namespace velmar
