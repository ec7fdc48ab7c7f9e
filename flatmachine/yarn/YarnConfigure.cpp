// The Yarn Configure command of the flat machine.

#include "flatmachine/VelmarType.h"
#include "flatmachine/yarn/YarnSetDlg.h"
#include "machinebase/MainWindowSends.h"

#include <algorithm>

namespace velmar {

bool CVelmarType::ExecuteYarnConfigure(QWidget* mainWindow) {
    CYarnSetDlg dialog(mainWindow);
    // The dialog edits a copy of the settings, so leaving it without OK changes nothing here.
    dialog.Pages().assign(m_yarns.m_yarnSettings.begin(), m_yarns.m_yarnSettings.end());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const std::vector<YarnPage>& pages = dialog.Pages();
    // Copying the smaller of the two counts keeps the write inside the settings; fewer pages leave
    // the later settings as they were.
    std::copy_n(pages.begin(), std::min(pages.size(), m_yarns.m_yarnSettings.size()),
                m_yarns.m_yarnSettings.begin());
    if (mainWindow != nullptr) {
        stitchbed::SendSetModified(mainWindow);
    }
    return true;
}

}  // namespace velmar
