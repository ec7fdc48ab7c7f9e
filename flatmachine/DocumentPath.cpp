#include "flatmachine/DocumentPath.h"

#include "machinebase/MainWindowMessages.h"
#include "platform/messages/WindowMessage.h"

#include <QWidget>

namespace velmar {

QString SaveActiveDocument(QWidget* mainWindow) {
    QString path;
    const std::intptr_t saved =
        platform::sendWindowMessage(mainWindow, stitchbed::WM_COMMAND, stitchbed::ID_FILE_SAVE,
                                    reinterpret_cast<std::intptr_t>(&path), nullptr);
    return saved != 0 ? path : QString();
}

}  // namespace velmar
