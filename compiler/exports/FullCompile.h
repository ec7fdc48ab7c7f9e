#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileParameter.h"

#include <QString>

namespace compile {

// Compiles the saved pattern document at `path` (".VEK" in any case) into
// the HCD file beside it, named as the document with ".HCD": the pattern's
// macro colours expanded, every row compiled, the report shown. The file
// keeps the document's own canvases and the parts the compile made of the
// expanded ones, which stay in `output`. A compile of the CNT part alone
// (compile option 57 without 58) writes no file; it leaves the expanded
// canvases, or the whole document when there were none to expand, in
// `output`. Every failure is shown and gives false, and then no file is
// written.
bool CompilePatternDocument(const QString& path, tagHcdBufferInfo& output,
                            const tagMachineCompileParameter& options,
                            const tagBuildHcdInfo& build);

}  // namespace compile
