#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

namespace handykit {

// The box in which a picture of `width` x `height` is shown inside `area`: a
// picture smaller than the area both ways keeps its size and is centred;
// otherwise it is shrunk to fit, keeping its proportions, and centred across.
VEK_EXPORT platform::Rect StretchRect(const platform::Rect& area, int width, int height);

// The overlap of the two rectangles, both normalised first. When they do not
// overlap the result is empty or inverted; it is not normalised.
VEK_EXPORT platform::Rect XorRect(const platform::Rect& a, const platform::Rect& b);

}  // namespace handykit
