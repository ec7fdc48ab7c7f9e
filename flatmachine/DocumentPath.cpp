#include "flatmachine/DocumentPath.h"

#include "machinebase/MainWindowSends.h"

#include <QWidget>

namespace velmar {

QString SaveActiveDocument(QWidget* mainWindow) {
    QString path;
    return stitchbed::SendCommand(mainWindow, stitchbed::ID_FILE_SAVE, path) ? path : QString();
}

}  // namespace velmar
