#pragma once

#include "flatmachine/dialogs/StartNeedles.h"

namespace velmar {

// The ribbing kinds of a machine of that factory and the front/back variants,
// translated, with their cycles, for the start ribbing of a new pattern.
RibbingCatalogue StartRibbingCatalogue(int factoryId);

}  // namespace velmar
