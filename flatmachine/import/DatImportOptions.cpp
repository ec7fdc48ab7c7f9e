/*
 * Moves the DAT import's choices between a DatImportOptions value and the numbered ShimaConvert
 * settings, with Read and Save using the same key for each field.
 */
#include "flatmachine/import/DatImportOptions.h"

#include "settings/groups/SimulationSettings.h"

namespace velmar {
namespace {

// The numbers are the stored keys, so changing one would cut the field off from values saved
// earlier.
enum ShimaConvertKey : int {
    Color = 6,
    Pull = 7,
    FrontFall = 8,
    BackRevolution = 9,
    Rubbishs = 10,
    Ribbings = 11,
    Ribbing = 12,
    Package = 13,
};

}  // namespace

DatImportOptions DatImportOptions::Read() {
    return {.convertColour = GetShimaConvertParameters(Color) != 0,
            .pullBoard = GetShimaConvertParameters(Pull) != 0,
            .frontFall = GetShimaConvertParameters(FrontFall) != 0,
            .backRevolution = GetShimaConvertParameters(BackRevolution) != 0,
            .rubbishs = GetShimaConvertParameters(Rubbishs),
            .ribbings = GetShimaConvertParameters(Ribbings),
            .ribbing = GetShimaConvertParameters(Ribbing),
            .package = GetShimaConvertParameters(Package)};
}

// Flags are written as 1 or 0, while Read takes any non-zero value as true; the integers pass
// through without a range check.
void DatImportOptions::Save() const {
    SetShimaConvertParameters(Color, convertColour ? 1 : 0);
    SetShimaConvertParameters(Pull, pullBoard ? 1 : 0);
    SetShimaConvertParameters(FrontFall, frontFall ? 1 : 0);
    SetShimaConvertParameters(BackRevolution, backRevolution ? 1 : 0);
    SetShimaConvertParameters(Rubbishs, rubbishs);
    SetShimaConvertParameters(Ribbings, ribbings);
    SetShimaConvertParameters(Ribbing, ribbing);
    SetShimaConvertParameters(Package, package);
}

}  // namespace velmar
