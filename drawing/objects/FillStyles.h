#pragma once

namespace sketchkit {

// The fill styles an object's brush stores.
enum FillStyleNumber { kSolid = 0, kHatch = 1, kTexture = 2, kPathGradient = 3 };

}  // namespace sketchkit
