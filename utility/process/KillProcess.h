#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace handykit {

// Ends the process `processId` when its executable is `program` or `program`
// + ".exe" (any letter case), so that an id reused by another program is never
// hit. The process is asked to end (SIGTERM) and given 5 seconds before it is
// killed. True when the process is gone, also when there was none; false when
// the id is not a process id, the executable does not match, or the process
// outlived both signals.
VEK_EXPORT bool KillProcess(const QString& program, qint64 processId);

}  // namespace handykit
