#pragma once

#include "platform/support/Export.h"

namespace handykit {

// Today's local date as year x 10000 + month x 100 + day.
VEK_EXPORT int GetCurrentDate();

}  // namespace handykit
