/*
 * Maps arrow styles to the line caps that objects store and back, and draws the caps. One table
 * ties each style to its name and cap. A head is built as a path pointing right with the origin as
 * its tip, then moved and turned to the line's end; the picker pictures go through the same
 * drawing as real lines.
 */
#include "drawing/pickers/ArrowStyles.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace sketchkit {
namespace {

struct ArrowStyle {
    const char16_t* name;
    int cap;
};

// The index is the style number, so the order must match the styles listed in the header.
constexpr std::array<ArrowStyle, kArrowStyleCount> kArrowStyles = {{
    {u"No Arrow", kNoAnchorCap},
    {u"Arrow", kArrowAnchorCap},
    {u"Open Arrow", kOpenArrowCap},
    {u"Stealth Arrow", kStealthArrowCap},
    {u"Diamond Arrow", kDiamondAnchorCap},
    {u"Oval Arrow", kRoundAnchorCap},
}};

constexpr QSize kImageSize(22, 18);

bool isStyle(int style) {
    return style >= 0 && style < kArrowStyleCount;
}

// The head of `cap` pointing along +x with its tip at the origin; `filled`
// says whether it is filled or stroked.
QPainterPath capPath(int cap, qreal size, bool& filled) {
    const qreal half = size / 2;
    QPainterPath path;
    filled = true;
    switch (cap) {
        case kArrowAnchorCap:
            // With size 9 the corners are (0, 0), (-9, -4.5) and (-9, 4.5), so the head ends
            // exactly at the tip.
            path.addPolygon(QPolygonF({{0, 0}, {-size, -half}, {-size, half}}));
            break;
        case kStealthArrowCap:
            path.addPolygon(QPolygonF({{0, 0}, {-size, -half}, {-size * 0.6, 0}, {-size, half}}));
            break;
        case kOpenArrowCap:
            path.moveTo(-size, -half);
            path.lineTo(0, 0);
            path.lineTo(-size, half);
            // Returning here skips closeSubpath, which would add a third stroke across the back.
            filled = false;
            return path;
        case kDiamondAnchorCap:
            path.addPolygon(QPolygonF({{half, 0}, {0, -half}, {-half, 0}, {0, half}}));
            break;
        case kRoundAnchorCap:
            path.addEllipse(QPointF(0, 0), half * 0.8, half * 0.8);
            return path;
        case kSquareAnchorCap:
            path.addRect(QRectF(-half * 0.7, -half * 0.7, size * 0.7, size * 0.7));
            return path;
        default:
            // An empty path tells PaintLineCap that there is nothing to draw.
            return path;
    }
    path.closeSubpath();
    return path;
}

}  // namespace

int ArrowStyleToLineCap(int style) {
    return isStyle(style) ? kArrowStyles[static_cast<std::size_t>(style)].cap : kNoAnchorCap;
}

int LineCapToArrowStyle(int cap) {
    // Style 0 is skipped because its cap gives the same answer as a failed search.
    for (int style = 1; style < kArrowStyleCount; ++style) {
        if (kArrowStyles[static_cast<std::size_t>(style)].cap == cap) {
            return style;
        }
    }
    return 0;
}

QString ArrowStyleName(int style) {
    return isStyle(style) ? QString::fromUtf16(kArrowStyles[static_cast<std::size_t>(style)].name)
                          : QString();
}

void PaintLineCap(QPainter& painter, int cap, QPointF from, QPointF tip, qreal size) {
    bool filled = true;
    const QPainterPath head = capPath(cap, size, filled);
    if (head.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(tip);
    // QLineF measures angles counter-clockwise but QPainter turns clockwise, hence the minus. A
    // line straight down has the angle 270; turning by -270 points the head down.
    painter.rotate(-QLineF(from, tip).angle());
    if (filled) {
        painter.fillPath(head, painter.pen().color());
    } else {
        painter.drawPath(head);
    }
    painter.restore();
}

QImage ArrowImage(int style) {
    QImage image(kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    const qreal middle = kImageSize.height() / 2.0;
    const QPointF from(2, middle);
    // The tip at x = 17 leaves room for the anchors centred on it: the diamond reaches 17 + 4.5 =
    // 21.5 of 22 pixels.
    const QPointF tip(kImageSize.width() - 5, middle);
    painter.drawLine(from, tip);
    PaintLineCap(painter, ArrowStyleToLineCap(style), from, tip, 9);
    return image;
}

}  // namespace sketchkit
