// Flat Machine > "Compress,Separate" and "Slide and Draw": each shows the
// machine's own modeless dialog.

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/CompressDlg.h"
#include "flatmachine/commands/SlideDrawDlg.h"

#include <memory>

namespace velmar {
namespace {

// show() alone does nothing for a dialog already visible behind other windows, so raise() and
// activateWindow() bring it to the front and ask for the keyboard focus.
void ShowModeless(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

}  // namespace

bool CVelmarType::ExecuteCompressSeparate(QWidget* mainWindow) {
    // A dialog is built only while the pointer is null. Later calls bring the same one forward,
    // and their mainWindow goes unused.
    if (m_pCompressDialog.isNull()) {
        m_pCompressDialog =
            new CCompressDlg(*this, std::make_unique<MainWindowHost>(mainWindow), mainWindow);
    }
    ShowModeless(*m_pCompressDialog);
    return true;
}

bool CVelmarType::ExecuteSlideDraw(QWidget* mainWindow) {
    if (m_pSlideDrawDialog.isNull()) {
        m_pSlideDrawDialog =
            new CSlideDrawDlg(*this, std::make_unique<MainWindowHost>(mainWindow), mainWindow);
    }
    ShowModeless(*m_pSlideDrawDialog);
    return true;
}

}  // namespace velmar
