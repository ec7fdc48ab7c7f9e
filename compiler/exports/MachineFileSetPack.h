#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/records/MachineCompileInfo.h"

#include <QString>

// Packing the machine file set of the three-system compile program, one file
// per part beside a common base path, into one HCD file base + ".HCD".
namespace compile {

// The .CNT and .PAT files must be there; the others are packed when present.
// False, with no HCD file written, when a file that is there cannot be read
// or the HCD file cannot be built.
bool PackMachineFileSet(const QString& basePath, tagMachineCompileInfo& info,
                        const tagBuildHcdInfo& build, int systems);

}  // namespace compile
