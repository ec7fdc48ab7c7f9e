#pragma once

#include "compiler/document/CompileDocument.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/MachineCompileParameter.h"

#include <QString>

namespace compile {

// Reads the saved pattern document at `path` (a name ending in ".VEK", in
// any case, of a file that exists) into its part buffers, machine record and
// document record. A document that cannot be read is named in a box with
// the reason; that, and a path that names none, give false.
bool ReadPatternDocumentFile(const QString& path, tagHcdBufferInfo& documentSet,
                             tagMachineCompileInfo& info, tagCompileDocument& document);

// Reads the saved pattern document at `path` and runs the Converting stage
// on it into `output`. A document that cannot be read is named in a box
// with the reason, a failed conversion shows its compile message; both give
// false.
bool ConvertPatternDocument(const QString& path, tagHcdBufferInfo& output,
                            const tagMachineCompileParameter& options);

}  // namespace compile
