// The Color Scheme command of the flat machine.

#include "flatmachine/VelmarType.h"
#include "flatmachine/dialogs/ColorSchemeDlg.h"
#include "flatmachine/dialogs/ColorSchemeFile.h"

#include "platform/folders/Folders.h"

#include <QDir>

namespace velmar {

bool CVelmarType::ExecuteColorScheme(QWidget* mainWindow) {
    QDir().mkpath(SchemeFolder());
    // Without a shipped default the dialog lists what the folder has.
    QString unseeded;
    platform::seedUserFile(GetDllPath(), u"CfgFiles/"_qs + kDefaultSchemeFile.toString(),
                           &unseeded);
    CColorSchemeDlg dialog(*GetColorItemDefMap(u"VIEW_TYPE_KNIT"_qs), mainWindow);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace velmar
