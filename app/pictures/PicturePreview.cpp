/*
 * Draws a one-pixel sunken frame and, inside it, the picture last set, placed by PictureRect.
 */
#include "app/pictures/PicturePreview.h"

#include "utility/geometry/RectFit.h"

#include <QPainter>

namespace tarvex {
namespace {

constexpr int kSide = 200;

}  // namespace

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    // The frame takes one pixel on each side, which leaves 200 x 200 for the picture.
    setFixedSize(kSide + 2, kSide + 2);
}

void PicturePreview::SetPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

QRect PicturePreview::PictureRect() const {
    if (m_picture.isNull()) {
        return {};
    }
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    // QRect's right and bottom name the last pixel inside, while this rectangle's edges lie one
    // past it. Without the + 1 the area would be 199 pixels each way.
    const platform::Rect area{inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1};
    return handykit::StretchRect(area, m_picture.width(), m_picture.height()).toQRect();
}

void PicturePreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().dark().color());
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.drawLine(rect().topLeft(), rect().bottomLeft());
    // Drawn after the dark lines, so the two corners they share turn out light.
    painter.setPen(palette().light().color());
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    painter.drawLine(rect().topRight(), rect().bottomRight());
    if (!m_picture.isNull()) {
        painter.drawImage(PictureRect(), m_picture);
    }
}

}  // namespace tarvex
