#pragma once

#include "cntformat/SideFiles.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace velmar {

class CCntCycleGridCtrl;

// "Cycle": edits the page cycles `cycles` of a CNT file of `pageCount`
// pages. "Save" is enabled by the first edit; it rebuilds `cycles` from
// the grid and ends the dialog with OK.
class CCntCycleDlg final : public QDialog {
    Q_OBJECT

public:
    CCntCycleDlg(std::vector<cntfile::tagPrmData>* cycles, int pageCount, QWidget* parent);

    CCntCycleGridCtrl& Grid() const { return *m_grid; }
    QPushButton& SaveButton() const { return *m_save; }

private:
    void OnSave();

    std::vector<cntfile::tagPrmData>& m_cycles;
    CCntCycleGridCtrl* m_grid;
    QPushButton* m_save;
};

}  // namespace velmar
