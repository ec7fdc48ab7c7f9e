/*
 * Turns the shape canvas setting into a size in one function, from a fixed preset or the user's
 * own width and height.
 */
#include "flatmachine/ShapeCanvasSize.h"

#include "settings/groups/VelmarSettings.h"

#include <algorithm>
#include <array>

namespace velmar {

QSize GetShapeCanvasSize() {
    constexpr std::array<QSize, 6> kPresets{
        {{512, 512}, {512, 1024}, {512, 2048}, {1024, 1024}, {1024, 2048}, {2048, 2048}}};
    // Choices 0 to 5 index the presets and 6 means the user's size; -3 becomes 0, thus 512 by 512,
    // and 9 becomes 6.
    const int choice = std::clamp(GetVelmarParameters(VelmarShapeSelect), 0, 6);
    if (choice < static_cast<int>(kPresets.size())) {
        return kPresets[static_cast<std::size_t>(choice)];
    }
    return {GetVelmarParameters(VelmarShapeWidth), GetVelmarParameters(VelmarShapeHeight)};
}

}  // namespace velmar
