/*
 * Runs a pop-up whose cells are styles: highlighting a cell makes it the result, and finishing
 * returns that or, after a cancel, the initial style. Subclasses supply only the names and
 * pictures of the cells.
 */
#include "drawing/pickers/CellGridPopup.h"

#include "drawing/pickers/DropDownButton.h"
#include "language/LanguageHelper.h"

#include <qdrawutil.h>
#include <QPainter>

namespace sketchkit {
namespace {

// The cell's picture stands this far inside its ground.
constexpr int kCellInset = 4;

}  // namespace

CellGridPopup::CellGridPopup(DropDownButton& owner, const CellGrid& grid, int initial)
    : DropDownPopup(owner),
      m_grid(grid),
      m_initial(initial),
      m_result(initial),
      m_chosen(initial >= 1 && initial < grid.count ? initial : -1) {}

QString CellGridPopup::toolTipAt(QPoint point) const {
    const int index = m_grid.at(point);
    return index >= 0 ? CLanguageHelper::GetLangString(cellName(index)) : QString();
}

bool CellGridPopup::highlight(int item, std::uint32_t& value) {
    m_current = item;
    m_result = item;
    value = static_cast<std::uint32_t>(item);
    return true;
}

std::uint32_t CellGridPopup::finish(bool& chosen) {
    if (!chosen) {
        m_result = m_initial;
    }
    return static_cast<std::uint32_t>(m_result);
}

void CellGridPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    for (int index = 0; index < m_grid.count; ++index) {
        const QRect cell = m_grid.rect(index);
        PaintGridCell(painter, palette(), cell, index == m_current, index == m_chosen);
        // The picture goes over the ground just painted; a 30-pixel cell leaves it 30 - 2 × 4 = 22
        // pixels each way.
        paintCell(painter, cell.adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset), index);
    }
    qDrawWinPanel(&painter, rect(), palette(), false);
}

}  // namespace sketchkit
