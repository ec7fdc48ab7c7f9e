#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace prefsmith {

// The machine makers the suite knows, each by a Chinese name and a Latin one.

// Replaces a Chinese factory name by its Latin name; a Latin name (any case)
// stays exactly as given. False, with `name` unchanged, for a name that is no
// known factory's.
VEK_EXPORT bool GetFactoryEngName(QString& name);

}  // namespace prefsmith
