// The Buoyancy Line Yarn command of the flat machine.

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/BuoyancyLineDlg.h"

namespace velmar {

bool CVelmarType::ExecuteBuoyancyLine(CommandHost& host, QWidget* parent) {
    CBuoyancyLineDlg dialog(m_buoyancyAreas, *this, host, parent);
    if (dialog.exec() == QDialog::Accepted) {
        m_buoyancyAreas = dialog.GetAreas();
    }
    return true;
}

}  // namespace velmar
