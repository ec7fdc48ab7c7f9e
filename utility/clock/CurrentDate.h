#pragma once

#include "platform/support/Export.h"

// Today's local date as year x 10000 + month x 100 + day.
VEK_EXPORT int GetCurrentDate();
