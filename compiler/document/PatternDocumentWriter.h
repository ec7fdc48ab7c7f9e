#pragma once

#include "compiler/document/CompileDocument.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileInfo.h"
#include "platform/support/Export.h"

namespace platform {
class ArchiveWriter;
}

namespace compile {

// The writer of the expanded pattern document that the full compile saves
// beside the pattern. Its document version is 0x108, and it writes versions
// from 0x205 on only: it answers false before writing anything, so no
// expanded document results and the compile removes the file it made for
// it. True would mean the document was written.
VEK_EXPORT bool WritePatternDocument(platform::ArchiveWriter& archive,
                                     const tagHcdBufferInfo& documentSet,
                                     const tagMachineCompileInfo& info,
                                     const tagCompileDocument& document);

}  // namespace compile
