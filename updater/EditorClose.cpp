/*
 * Asks a running editor to close, then polls its socket until it is gone or the time is up.
 */
#include "updater/EditorClose.h"

#include "platform/process/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zdupdate {

bool CloseRunningEditor(const QString& socketName, int waitMs) {
    // A request that fails still counts as success when nobody listens.
    if (!platform::SingleInstance::requestClose(socketName)) {
        return !platform::SingleInstance::isListening(socketName);
    }
    QElapsedTimer waited;
    waited.start();
    while (platform::SingleInstance::isListening(socketName)) {
        if (waited.elapsed() >= waitMs) {
            return false;
        }
        // Keeps this program's own window responding between polls.
        QCoreApplication::processEvents();
        QThread::msleep(200);
    }
    return true;
}

}  // namespace zdupdate
