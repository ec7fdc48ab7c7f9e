#pragma once

#include "flatmachine/craft/rows/CraftCxCycles.h"
#include "settings/controls/CustomGrid.h"

class QMenu;

namespace velmar {

// The "Cycle" page: one row cycle a row, with its part as two check boxes.
class CCraftCxCycleGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column { NumberColumn, BodyColumn, LeftColumn, StartColumn, EndColumn, TimesColumn };

    explicit CCraftCxCycleGridCtrl(CraftCxCycles& cycles, QWidget* parent = nullptr);

    // Shows the cycles again.
    void Refresh();
    QMenu* BuildMenu();

    void OnAppend();
    void OnDelete();
    void OnClear();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnItemChanged(QTableWidgetItem* cell);

    CraftCxCycles& m_cycles;
    bool m_filling = false;
};

}  // namespace velmar
