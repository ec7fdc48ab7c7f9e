#pragma once

#include "compiler/knitcad/KnitcadCarrierSets.h"
#include "compiler/knitcad/KnitcadDesign.h"
#include "compiler/knitcad/KnitcadOptions.h"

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
