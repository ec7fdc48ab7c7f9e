#include "utility/process/DoEvent.h"

#include <QCoreApplication>

int DoEvent() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}
