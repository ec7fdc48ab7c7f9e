#pragma once

#include "compiler/convert/knitcad/KnitcadCarrierSets.h"
#include "compiler/convert/knitcad/KnitcadDesign.h"
#include "compiler/convert/knitcad/KnitcadOptions.h"

#include <array>

// What the reading of a KnitCAD file decodes besides its program.
namespace compile {

struct KnitcadTables {
    KnitcadDesign design;
    KnitcadCarrierSets carrierSets;
    KnitcadRepeats repeats;
    // Only the first group places carriers.
    std::array<KnitcadYarnStartGroup, KnitcadYarnStartGroups> yarnStart{};
};

}  // namespace compile
