/*
 * Shows the current dash style on a button and drops down a one-column list of styles. openPopup
 * hands the current style and the configured count to a CLineWnd, whose rows take their names and
 * samples from the same line-style functions as the button.
 */
#include "drawing/pickers/LinePicker.h"

#include "drawing/pickers/LineStyles.h"

#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

// The sample line stands this far inside the picker's area on either side.
constexpr int kSampleInset = 2;

}  // namespace

CLinePicker::CLinePicker(int controlId, QWidget* parent)
    : StylePicker(kFirstMessage, controlId, parent) {}

void CLinePicker::openPopup(QPoint corner) {
    // The constructor already opens the list, so no pointer is kept here.
    new CLineWnd(corner, style(), m_nStyleCount, *this);
}

void CLinePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = paintFrame(painter);
    painter.fillRect(area, palette().color(QPalette::Button));
    PaintLineSample(painter, area.adjusted(kSampleInset, 0, -kSampleInset, 0), style());
}

// The count is clamped to the table: 12 gives 9 rows, a negative count none.
CLineWnd::CLineWnd(QPoint corner, int initial, int count, CLinePicker& owner)
    : CellGridPopup(owner,
                    {.count = std::clamp(count, 0, kLineStyleCount),
                     .columns = 1,
                     .cell = kItemSize,
                     .margin = kGridPopupMargin},
                    initial) {
    popUp(corner, grid().size());
}

QString CLineWnd::cellName(int index) const {
    return LineStyleName(index);
}

void CLineWnd::paintCell(QPainter& painter, const QRect& area, int index) const {
    PaintLineSample(painter, area, index);
}

// Returning the same item makes other moves leave the highlight alone.
int CLineWnd::travel(int item, Travel move) const {
    return move == Travel::Up || move == Travel::Down ? CellGridPopup::travel(item, move) : item;
}

}  // namespace sketchkit
