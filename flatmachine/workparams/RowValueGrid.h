#pragma once

#include "settings/controls/CustomGrid.h"

#include <QString>

class QTableWidgetItem;

namespace velmar {

// A grid of value rows whose last column sets every value cell of its row
// (columns 1 up to it) at once, as does a right click on a row through the
// calculator. A value typed outside 0 to the maximum is refused.
class RowValueGrid : public prefsmith::CustomGrid {
public:
    int RowColumn() const { return columnCount() - 1; }

protected:
    // `calculatorTitle` is translated when the calculator opens.
    RowValueGrid(int rows, int columns, QString calculatorTitle, int maximum, QWidget* parent);

    // Runs `fill`, which sets cells, without taking its settings as edits.
    template <typename Fill>
    void Filling(Fill fill) {
        m_filling = true;
        fill();
        m_filling = false;
    }
    // After each edit by the user, a whole row's included.
    virtual void ValuesEdited() {}

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnItemChanged(QTableWidgetItem* cell);
    void SetRowValues(int row, int value);

    QString m_calculatorTitle;
    int m_maximum;
    bool m_filling = false;
};

}  // namespace velmar
