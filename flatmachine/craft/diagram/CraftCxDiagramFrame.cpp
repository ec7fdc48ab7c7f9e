#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"

#include "utility/geometry/RectFit.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velmar {

QRgb CraftCxPenColour(CraftCxPen pen) {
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

namespace {

// The pixels a line covers along one axis, as Qt's normalised QRect between
// its two corners covers them: both ends going forward, neither end going
// back. Clipped to [0, size).
struct Span {
    Span(int from, int to, int size)
        : first(std::max(to >= from ? from : to + 1, 0)),
          last(std::min(to >= from ? to : from - 1, size - 1)) {}
    bool IsEmpty() const { return first > last; }
    int Length() const { return last - first + 1; }

    int first;
    int last;
};

// Diagram units to image pixels: translated to the fitted box and scaled
// into it, with the double arithmetic and rounding of a scaling QTransform,
// which costs a call and a switch on its kind for every corner.
class UnitsToPixels {
public:
    UnitsToPixels(const platform::Rect& fitted, const tagCraftCxPieceGeometry& g)
        : m_scaleX(static_cast<double>(fitted.width()) / g.Width),
          m_scaleY(static_cast<double>(fitted.height()) / g.Height),
          m_left(fitted.left),
          m_top(fitted.top) {}

    QPoint Map(QPoint units) const {
        return {qRound(m_scaleX * units.x() + m_left), qRound(m_scaleY * units.y() + m_top)};
    }

private:
    double m_scaleX;
    double m_scaleY;
    double m_left;
    double m_top;
};

// A level line is a run of a scanline; an upright one a pixel of each.
class LinePainter {
public:
    explicit LinePainter(QImage& image)
        : m_first(reinterpret_cast<QRgb*>(image.bits())),
          m_stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
          m_width(image.width()),
          m_height(image.height()) {}

    void Line(QPoint from, QPoint to, QRgb colour) const {
        const Span xs(from.x(), to.x(), m_width);
        const Span ys(from.y(), to.y(), m_height);
        if (xs.IsEmpty() || ys.IsEmpty())
            return;
        QRgb* pixel = m_first + m_stride * ys.first + xs.first;
        const int rows = ys.Length();
        if (xs.Length() == 1) {
            // Upright lines give most pixels of a tall outline, one a scanline.
#pragma GCC unroll 4
            for (int y = 0; y < rows; ++y)
                pixel[m_stride * y] = colour;
            return;
        }
        for (int y = 0; y < rows; ++y, pixel += m_stride)
            std::fill_n(pixel, xs.Length(), colour);
    }

private:
    QRgb* m_first;
    qsizetype m_stride;
    int m_width;
    int m_height;
};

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
    const UnitsToPixels toImage(fitted, g);
    const LinePainter painter(image);
    for (const CraftCxStroke& stroke : outline->strokes) {
        if (stroke.points.empty())
            continue;
        const QRgb colour = CraftCxPenColour(stroke.pen);
        QPoint from = toImage.Map(stroke.points.front());
        for (std::size_t k = 1; k < stroke.points.size(); ++k) {
            const QPoint to = toImage.Map(stroke.points[k]);
            painter.Line(from, to, colour);
            from = to;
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
