/*
 * Processes Qt's pending events, user input included, without waiting for more.
 */
#include "utility/process/DoEvent.h"

#include <QCoreApplication>

namespace handykit {

int DoEvent() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

}  // namespace handykit
