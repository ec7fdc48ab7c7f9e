#pragma once

#include "compiler/document/CompileDocument.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileInfo.h"
#include "platform/support/Export.h"

#include <QtGlobal>

namespace platform {
class ArchiveReader;
}

// A saved pattern document as a compile reads it, without the editor: the
// archive of its "Contents" stream, section by section, keeping what a
// compile needs. The document set receives the work parameters (slot 2),
// the knit, intarsia, jacquard and function-line canvases (6 to 9) as grids,
// the YSY block (10), the UWD block (11), the 1X1 map (12) and the palette
// (13).
namespace compile {

// The most bytes a pattern document's file and its "Contents" stream may hold.
inline constexpr qint64 MaxPatternDocumentBytes = qint64{1} << 30;

// Reads the whole document into the three records, which the caller has
// initialised. A document this reader cannot take (a version it does not
// know, a wrong tag, an unknown work page, a machine type other than 2, the
// version 0x100, which has no work pages, or any size, count or run that
// does not fit its record or the bytes left) throws platform::ArchiveError
// with the reason, BadFormat; a document that ends too early throws
// EndOfFile. Nothing is allocated beyond what the stream holds. What was
// filled before a failure stays for the caller to release; the canvas whose
// cells were being read is released.
VEK_EXPORT void ReadPatternDocument(platform::ArchiveReader& archive, tagHcdBufferInfo& documentSet,
                                    tagMachineCompileInfo& info, tagCompileDocument& document);

}  // namespace compile
