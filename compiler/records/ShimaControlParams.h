#pragma once

#include <cstdint>

namespace compile {

// The values of ShimaControlParams::BoardType.
namespace ShimaBoard {
inline constexpr int None = 0;
inline constexpr int Thousands = 1;
inline constexpr int System = 2;
}  // namespace ShimaBoard

// The options of a KnitCAD conversion. The flat-machine plug-in fills
// EnableYarn18 to PrintYarnInfo from its ShimaConvert settings.
struct ShimaControlParams {
    // Called on the caller's thread with a percentage 0 to 100, when set.
    void (*ProgressCallback)(int percent) = nullptr;
    // 0 drops carrier 18 from every page and lets the empty-row filter run;
    // otherwise carrier 18 is kept or replaced.
    std::int32_t EnableYarn18 = 0;
    // The carrier 1 to 8 that replaces carrier 18; 0 keeps carrier 18.
    std::int32_t ReplacYarn18 = 0;
    std::int32_t FilterEmptyRow = 0;
    std::int32_t CheckYarnPosition = 1;
    // The comb, a ShimaBoard value: "000", or "System" with its start sequence.
    std::int32_t BoardType = 0;
    // Writes the yarn log beside the input file.
    std::int32_t PrintYarnInfo = 0;
    // Sorts each page's carrier list by system and carrier.
    std::int32_t SortYarnList = 1;
    // Values of the plug-in's machine type that the conversion does not use.
    std::int32_t ReorderSystems = 1;
    std::int32_t ReorderUnit = 0;
};

}  // namespace compile
