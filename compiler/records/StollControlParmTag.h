#pragma once

#include <cstdint>

namespace compile {

// The options of a Stoll program conversion. The flat-machine plug-in fills
// YarnMask, AutoYarn and YarnPos from its StollConvert settings.
struct StollControlParmTag {
    // Called on the caller's thread with the percentage of the program's
    // lines reached, when set.
    void (*ProgressCallback)(int percent) = nullptr;
    // Bit c drops carrier index c (carriers 1 to 8, then 11 to 18) from
    // every page.
    std::uint32_t YarnMask = 0;
    // Moves idle carriers out of the way of the coming rows.
    std::int32_t AutoYarn = 1;
    // Checks and fixes where each carrier starts and ends on every page.
    std::int32_t YarnPos = 1;
};

}  // namespace compile
