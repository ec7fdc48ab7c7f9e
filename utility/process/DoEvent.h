#pragma once

#include "platform/support/Export.h"

namespace handykit {

// Handles every event waiting for the calling thread, then returns 0. The
// caller's own handlers may run meanwhile.
VEK_EXPORT int DoEvent();

}  // namespace handykit
