/*
 * Spreads one value over a row of cells, taken from the last column or from the calculator, and
 * reports the edit through ValuesEdited. Both ways end in SetRowValues. Cells set by the code
 * raise itemChanged just as typing does, so such settings run inside Filling, whose flag makes
 * OnItemChanged return at once.
 */
#include "flatmachine/workparams/RowValueGrid.h"

#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "settings/calculators/CalculatorDlg.h"

#include <QContextMenuEvent>

namespace velmar {

RowValueGrid::RowValueGrid(int rows, int columns, QString calculatorTitle, int maximum,
                           QWidget* parent)
    : prefsmith::CustomGrid(rows, columns, parent),
      m_calculatorTitle(std::move(calculatorTitle)),
      m_maximum(maximum) {
    connect(this, &QTableWidget::itemChanged, this, &RowValueGrid::OnItemChanged);
}

void RowValueGrid::contextMenuEvent(QContextMenuEvent* event) {
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    event->accept();
    int value = 0;
    if (prefsmith::DoCalculator(m_calculatorTitle, 0, m_maximum, &value, false)) {
        SetRowValues(row, value);
        ValuesEdited();
    }
}

void RowValueGrid::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling) {
        return;
    }
    // A refused value is reset to 0 in the cell alone.
    bool kept = false;
    Filling([&] { kept = KeepInRange(*cell, 0, m_maximum); });
    // A refused entry in the last column stops here, so the row keeps its values instead of
    // turning to 0.
    if (kept && cell->column() == RowColumn()) {
        SetRowValues(cell->row(), cell->data(Qt::EditRole).toInt());
    }
    ValuesEdited();
}

void RowValueGrid::SetRowValues(int row, int value) {
    Filling([&] {
        // Column 0 and the last column are left out: with 10 columns, 1 to 8 are set.
        for (int column = 1; column < RowColumn(); ++column) {
            item(row, column)->setData(Qt::EditRole, value);
        }
    });
}

}  // namespace velmar
