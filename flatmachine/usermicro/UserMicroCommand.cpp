// User Micro: the machine's user-micro editor, and the colour bar's colour
// handed to it.

#include "flatmachine/VelmarType.h"

#include "flatmachine/usermicro/UwdDlg.h"

namespace velmar {

bool CVelmarType::ExecuteUserMicro(QWidget* mainWindow) {
    if (m_pUwdDialog.isNull()) {
        m_pUwdDialog = new CUwdDlg(*this, mainWindow);
    }
    m_pUwdDialog->SetUwdData(m_pattern.m_uwdData);
    m_pUwdDialog->show();
    m_pUwdDialog->raise();
    return true;
}

void CVelmarType::SetCurrentColor(std::uint8_t color) {
    if (!m_pUwdDialog.isNull()) {
        m_pUwdDialog->SetCurrentColor(color);
    }
}

}  // namespace velmar
