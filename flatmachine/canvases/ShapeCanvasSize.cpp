/*
 * Turns the pattern-size settings into a canvas size, with the choice itself kept apart from the
 * reading of settings.
 */
#include "flatmachine/canvases/ShapeCanvasSize.h"

#include "settings/groups/VelmarSettings.h"

#include <algorithm>
#include <array>

namespace velmar {

QSize ShapeCanvasSizeOf(int choice, QSize freeSize) {
    constexpr std::array<QSize, 6> kPresets{
        {{512, 512}, {512, 1024}, {512, 2048}, {1024, 1024}, {1024, 2048}, {2048, 2048}}};
    // The upper bound is one past the last preset, so 9 becomes 6 and falls through to the free
    // size.
    const int clamped = std::clamp(choice, 0, static_cast<int>(kPresets.size()));
    if (clamped < static_cast<int>(kPresets.size())) {
        return kPresets[static_cast<std::size_t>(clamped)];
    }
    return freeSize;
}

QSize GetShapeCanvasSize() {
    return ShapeCanvasSizeOf(
        GetVelmarParameters(VelmarShapeSelect),
        {GetVelmarParameters(VelmarShapeWidth), GetVelmarParameters(VelmarShapeHeight)});
}

}  // namespace velmar
