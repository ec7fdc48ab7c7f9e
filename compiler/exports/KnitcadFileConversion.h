#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/ShimaControlParams.h"
#include "platform/support/Export.h"

#include <QString>

// Converting a KnitCAD design file into the HCD file beside it.
namespace compile {

// The HCD file is named as the design file with ".HCD" for its extension.
// A file that is missing or does not convert is told with the converter's
// message, and nothing is written.
bool ConvertKnitcadFile(const QString& path, tagMachineCompileInfo& info,
                        const tagBuildHcdInfo& build, int systems,
                        const ShimaControlParams& params);

// Where the HCD file of a design file goes.
VEK_EXPORT QString KnitcadHcdPathOf(const QString& path);

}  // namespace compile
