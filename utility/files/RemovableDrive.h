#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace handykit {

// The mount point of the first mounted removable volume, ending in '/'.
// False, `drive` unchanged, when none is mounted.
VEK_EXPORT bool GetUDrive(QString& drive);

}  // namespace handykit
