// The Back Intarsia command of the flat machine.

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/dialogs/BackIntarsiaDlg.h"

#include "settings/groups/PatternOperationSettings.h"

namespace velmar {

// A pattern with either side below 1 has no size of its own, so both sides come from the settings.
bool CVelmarType::ExecuteBackIntarsia(CommandHost& host, QWidget* parent) {
    int rows = m_pattern.m_nBackIntarsiaRows;
    int columns = m_pattern.m_nBackIntarsiaCols;
    if (rows < 1 || columns < 1) {
        rows = GetBackIntarsiaParameters(BackIntarsiaHeight);
        columns = GetBackIntarsiaParameters(BackIntarsiaWidth);
    }
    CBackIntarsiaDlg dialog(BackIntarsiaCells(columns, rows, m_pattern.m_backIntarsia), parent);
    // How the dialog closed makes no difference: the grid is written back and the host marked
    // modified even if no cell was switched. SetBackIntarsia() takes the height first.
    dialog.exec();
    const BackIntarsiaCells& edited = dialog.Cells();
    SetBackIntarsia(edited.Height(), edited.Width(), edited.Cells());
    host.SetModified();
    return true;
}

}  // namespace velmar
