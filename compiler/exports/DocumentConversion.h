#pragma once

#include "compiler/parts/PartBuffers.h"
#include "compiler/records/MachineCompileParameter.h"

#include <QString>

namespace compile {

// Reads the saved pattern document at `path` (a name ending in ".VEK", in
// any case, of a file that exists) and runs the Converting stage on it into
// `output`. A document that cannot be read is named in a box with the
// reason, a failed conversion shows its compile message; both give false.
bool ConvertPatternDocument(const QString& path, tagHcdBufferInfo& output,
                            const tagMachineCompileParameter& options);

}  // namespace compile
