#pragma once

#include "flatmachine/dialogs/BackIntarsiaCells.h"

#include <QDialog>

namespace velmar {

// "Back Intarsia": the editor of the back-intarsia grid. The whole window is
// the grid; a left click switches a cell, a right click asks "Set Size" for
// new sides. The grid is the caller's to take however the window closed.
class CBackIntarsiaDlg final : public QDialog {
    Q_OBJECT

public:
    CBackIntarsiaDlg(const BackIntarsiaCells& cells, QWidget* parent);

    const BackIntarsiaCells& Cells() const { return m_cells; }
    // The side of a cell in pixels, grid line included.
    int CellSize() const { return m_nCellSize; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes the window to the grid and puts it in the middle of the screen.
    void PlaceWindow();
    void AskSize();

    BackIntarsiaCells m_cells;
    const int m_nCellSize;
};

}  // namespace velmar
