/*
 * Shows the current arrow style on a button and offers all styles in a grid that opens below it;
 * both draw the same picture from ArrowImage, and the base classes handle the choice.
 */
#include "drawing/pickers/ArrowPicker.h"

#include "drawing/pickers/ArrowStyles.h"

#include <QPainter>

namespace sketchkit {
namespace {

// The picture stands this far inside the picker's area from either side.
constexpr int kPictureInset = 15;

}  // namespace

CArrowPicker::CArrowPicker(int controlId, QWidget* parent)
    : StylePicker(kFirstMessage, controlId, parent) {}

void CArrowPicker::openPopup(QPoint corner) {
    new CArrowWnd(corner, style(), *this);
}

void CArrowPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = paintFrame(painter);
    // The arrow picture is transparent, so the ground must be painted before it.
    painter.fillRect(area, palette().color(QPalette::Button));
    const QRect inner = area.adjusted(kPictureInset, 0, -kPictureInset, 0);
    painter.drawImage(inner.topLeft(), ArrowImage(style()));
    paintFocus(painter, inner);
}

CArrowWnd::CArrowWnd(QPoint corner, int initial, CArrowPicker& owner)
    : CellGridPopup(owner,
                    {.count = kArrowStyleCount,
                     .columns = 3,
                     .cell = {kCellSize, kCellSize},
                     .margin = kGridPopupMargin},
                    initial) {
    // Opening comes last, once the base holds the grid: 3 × 30 + 2 × 6 = 102 by 2 × 30 + 2 × 6 =
    // 72 pixels.
    popUp(corner, grid().size());
}

QString CArrowWnd::cellName(int index) const {
    return ArrowStyleName(index);
}

void CArrowWnd::paintCell(QPainter& painter, const QRect& area, int index) const {
    painter.drawImage(area.topLeft(), ArrowImage(index));
}

}  // namespace sketchkit
