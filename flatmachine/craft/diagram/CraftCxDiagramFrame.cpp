#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"

#include "utility/geometry/RectFit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace velmar {
namespace {

QRgb penColour(CraftCxPen pen) {
    switch (pen) {
        case CraftCxPen::Centre:
            return qRgb(255, 255, 255);
        case CraftCxPen::Neck:
            return qRgb(255, 255, 0);
        case CraftCxPen::Current:
            return qRgb(255, 0, 0);
        default:
            break;
    }
    return qRgb(0, 255, 255);
}

// A level line is a run of a scanline; an upright one a pixel of each.
void fillPixels(QImage& image, const QRect& cells, QRgb colour) {
    if (cells.isEmpty())
        return;
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    QRgb* first = reinterpret_cast<QRgb*>(image.bits()) + stride * cells.top() + cells.left();
    if (cells.width() == 1) {
        for (int y = 0; y < cells.height(); ++y)
            first[stride * y] = colour;
        return;
    }
    for (int y = 0; y < cells.height(); ++y)
        std::fill_n(first + stride * y, cells.width(), colour);
}

}  // namespace

void PaintCraftCxOutline(QImage& image, const std::optional<CraftCxOutline>& outline) {
    image.fill(Qt::black);
    if (!outline || image.isNull())
        return;
    const tagCraftCxPieceGeometry& g = outline->geometry;
    const platform::Rect fitted =
        handykit::StretchRect({0, 0, image.width(), image.height()}, g.Width, g.Height);
    if (fitted.isEmpty())
        return;
    const QTransform toImage = QTransform::fromTranslate(fitted.left, fitted.top)
                                   .scale(static_cast<double>(fitted.width()) / g.Width,
                                          static_cast<double>(fitted.height()) / g.Height);
    for (const CraftCxStroke& stroke : outline->strokes) {
        const QRgb colour = penColour(stroke.pen);
        for (std::size_t k = 1; k < stroke.points.size(); ++k) {
            const QRect line(toImage.map(stroke.points[k - 1]), toImage.map(stroke.points[k]));
            fillPixels(image, line.normalized().intersected(image.rect()), colour);
        }
    }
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
    const QRect area = contentsRect();
    if (area.isEmpty())
        return;
    if (m_picture.size() != area.size())
        m_picture = QImage(area.size(), QImage::Format_RGB32);
    // An image that could not be made leaves the frame as it is.
    if (m_picture.isNull())
        return;
    PaintCraftCxOutline(m_picture, m_outline);
    QPainter painter(this);
    painter.drawImage(area.topLeft(), m_picture);
}

void CCraftCxDiagramFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace velmar
