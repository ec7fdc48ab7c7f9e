/*
 * Paints the tool cursors with QPainter instead of loading images. ToolCursor looks a number up in
 * its cache and, on a miss, has `drawn` choose the strokes and the hot spot for it. `outlined`
 * then runs those strokes twice on a clear pixmap, once for the light border and once for the dark
 * line. Pixmaps and cursors need a running QGuiApplication and belong to the GUI thread, so the
 * first call must come after the application object is made.
 */
#include "drawing/tools/ToolCursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace sketchkit {
namespace {

// The stroke coordinates in this file are written for a square of this side; larger cursors scale
// them up.
constexpr int kSide = 32;
constexpr int kLargeSide = 48;

// Strokes drawn white and wide first, then black, so that the cursor shows
// on light and dark cells alike.
QPixmap outlined(int side, const std::function<void(QPainter&)>& strokes) {
    QPixmap picture(side, side);
    // A new pixmap holds undefined pixels, so it must be cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The double keeps the fraction: 48 / 32 gives 1.5, where integer division would give 1. Pen
    // widths scale as well, so the white pen of 3.5 becomes 5.25 pixels wide on the large cursors.
    painter.scale(side / double{kSide}, side / double{kSide});
    // The white line is 2 units wider than the black one, which leaves a border of 1 unit on each
    // side. `strokes` must not set a pen of its own, or both passes would come out alike.
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    strokes(painter);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    strokes(painter);
    return picture;
}

// The arms stop 3 units short of (16, 16), so the cell under the hot spot stays visible.
void crossHair(QPainter& painter) {
    painter.drawLine(QLineF(16, 4, 16, 13));
    painter.drawLine(QLineF(16, 19, 16, 28));
    painter.drawLine(QLineF(4, 16, 13, 16));
    painter.drawLine(QLineF(19, 16, 28, 16));
}

void arrowHead(QPainter& painter, QPointF tip, QPointF back) {
    // The barbs reach back a third of the arrow's length and equally far to each side, which puts
    // them at 45 degrees. For tip (16, 3) and back (16, 13), `along` is (0, -3.33) and `across`
    // (3.33, 0), so the barbs end near (19.3, 6.3) and (12.7, 6.3).
    const QPointF along = (tip - back) / 3.0;
    const QPointF across(-along.y(), along.x());
    painter.drawLine(back, tip);
    painter.drawLine(tip, tip - along + across);
    painter.drawLine(tip, tip - along - across);
}

// The tip lies at (2, 2), and the cursors that use this arrow pass the same point as hot spot;
// move both together. No brush is set, so the inside stays clear.
void selectionArrow(QPainter& painter) {
    QPainterPath arrow;
    arrow.moveTo(2, 2);
    arrow.lineTo(2, 20);
    arrow.lineTo(7, 15);
    arrow.lineTo(11, 23);
    arrow.lineTo(14, 21);
    arrow.lineTo(10, 14);
    arrow.lineTo(17, 14);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

QCursor drawn(int id) {
    // The hot spot is given in pixels of the finished pixmap and not in stroke units, so the cases
    // that also come in the large size derive it from `side`.
    switch (id) {
        case kCursorCopyObjects:
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        selectionArrow(p);
                                        // A plus sign centred on (24, 25), clear of the arrow's
                                        // lower right.
                                        p.drawLine(QLineF(20, 25, 28, 25));
                                        p.drawLine(QLineF(24, 21, 24, 29));
                                    }),
                           2, 2);
        case kCursorAddObjects:
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        selectionArrow(p);
                                        p.drawRect(QRectF(20, 21, 8, 8));
                                    }),
                           2, 2);
        case kCursorCross:
            return QCursor(outlined(kSide, crossHair), 16, 16);
        case kCursorPan:
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        // Four arrows point outwards, and their tails end 3 units
                                        // from the centre, like the arms of the cross.
                                        arrowHead(p, {16, 3}, {16, 13});
                                        arrowHead(p, {16, 29}, {16, 19});
                                        arrowHead(p, {3, 16}, {13, 16});
                                        arrowHead(p, {29, 16}, {19, 16});
                                    }),
                           16, 16);
        case kCursorPencil:
            // A pencil lying from the top right, its point at the bottom left.
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        QPainterPath pencil;
                                        pencil.moveTo(2, 30);
                                        pencil.lineTo(5, 21);
                                        pencil.lineTo(24, 2);
                                        pencil.lineTo(30, 8);
                                        pencil.lineTo(11, 27);
                                        pencil.closeSubpath();
                                        p.drawPath(pencil);
                                        // Cuts the sharpened point off from the shaft.
                                        p.drawLine(QLineF(5, 21, 11, 27));
                                    }),
                           2, 29);
        case kCursorFill:
            // A tipped bucket pouring at the bottom left.
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        QPainterPath bucket;
                                        bucket.moveTo(8, 14);
                                        bucket.lineTo(18, 4);
                                        bucket.lineTo(29, 15);
                                        bucket.lineTo(19, 25);
                                        bucket.closeSubpath();
                                        p.drawPath(bucket);
                                        // The stream leaves the bucket's left corner and falls to
                                        // (3, 29), the hot spot.
                                        p.drawLine(QLineF(8, 14, 3, 24));
                                        p.drawLine(QLineF(3, 24, 3, 29));
                                    }),
                           3, 29);
        case kCursorPicker:
            // A dropper, its tip at the bottom left.
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        QPainterPath dropper;
                                        dropper.moveTo(2, 30);
                                        dropper.lineTo(4, 24);
                                        dropper.lineTo(18, 10);
                                        dropper.lineTo(22, 14);
                                        dropper.lineTo(8, 28);
                                        dropper.closeSubpath();
                                        p.drawPath(dropper);
                                        p.drawEllipse(QPointF(25, 7), 4, 4);
                                    }),
                           2, 30);
        case kCursorRepeat:
            // The cross with two stacked tiles at the bottom right.
            return QCursor(outlined(kSide,
                                    [](QPainter& p) {
                                        crossHair(p);
                                        p.drawRect(QRectF(20, 20, 6, 6));
                                        p.drawRect(QRectF(24, 24, 6, 6));
                                    }),
                           16, 16);
        case kCursorRight:
        case kCursorRightLarge: {
            // Both sizes share the strokes. At 48 the cross's centre (16, 16) lands on (24, 24),
            // which is side / 2.
            const int side = id == kCursorRight ? kSide : kLargeSide;
            return QCursor(outlined(side,
                                    [](QPainter& p) {
                                        crossHair(p);
                                        arrowHead(p, {30, 6}, {20, 6});
                                    }),
                           side / 2, side / 2);
        }
        case kCursorDown:
        case kCursorDownLarge: {
            const int side = id == kCursorDown ? kSide : kLargeSide;
            return QCursor(outlined(side,
                                    [](QPainter& p) {
                                        crossHair(p);
                                        // The arrow runs down column 6, left of the cross; the one
                                        // for the right direction runs along row 6, above it.
                                        arrowHead(p, {6, 30}, {6, 20});
                                    }),
                           side / 2, side / 2);
        }
        default:
            return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace

QCursor ToolCursor(int id) {
    static QHash<int, QCursor> cursors;
    const auto known = cursors.constFind(id);
    if (known != cursors.constEnd()) {
        // Returns a copy, which is cheap because QCursor shares its data.
        return *known;
    }
    // An unknown number is stored too, with the arrow, so it is also looked up only once.
    return *cursors.insert(id, drawn(id));
}

}  // namespace sketchkit
