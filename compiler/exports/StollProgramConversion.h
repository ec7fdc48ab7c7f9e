#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/StollControlParmTag.h"

#include <QString>

// Converting a Stoll program into the HCD file beside it.
namespace compile {

// `name` is the program's path without extension: the jacquard file
// name + ".jac" and its program file become name + ".HCD". A program that
// does not convert is told with the converter's message, and nothing is
// written.
bool ConvertStollProgram(const QString& name, tagMachineCompileInfo& info,
                         const tagBuildHcdInfo& build, int systems,
                         const StollControlParmTag& params);

}  // namespace compile
