// The Back Intarsia command of the flat machine.

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/dialogs/BackIntarsiaDlg.h"

#include "settings/groups/PatternOperationSettings.h"

namespace velmar {

bool CVelmarType::ExecuteBackIntarsia(CommandHost& host, QWidget* parent) {
    constexpr int kWidthKey = 0;
    constexpr int kHeightKey = 1;
    int rows = m_nBackIntarsiaRows;
    int columns = m_nBackIntarsiaCols;
    if (rows < 1 || columns < 1) {
        rows = GetBackIntarsiaParameters(kHeightKey);
        columns = GetBackIntarsiaParameters(kWidthKey);
    }
    CBackIntarsiaDlg dialog(BackIntarsiaCells(columns, rows, m_backIntarsia), parent);
    dialog.exec();
    const BackIntarsiaCells& edited = dialog.Cells();
    SetBackIntarsia(edited.Height(), edited.Width(), edited.Cells());
    host.SetModified();
    return true;
}

}  // namespace velmar
