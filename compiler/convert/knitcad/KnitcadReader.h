#pragma once

#include "compiler/convert/knitcad/KnitcadReport.h"
#include "compiler/convert/knitcad/KnitcadRowRecord.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadTables.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>
#include <vector>

// Reading a KnitCAD design file: its compressed sections expanded, its head
// and sections checked, then three passes over the sections: the design and
// tables, the sub-programs, and the main program assembled into row
// records.
namespace compile {

struct KnitcadDesignFile {
    KnitcadTables tables;
    std::vector<KnitcadRowRecord> records;
};

// Reads the bytes of a whole file. FileTypeError for a file that is not a
// KnitCAD file or expands beyond the limit, UnknownSection and
// CompressedSection for sections the reading cannot take, or the failure of
// a section's decoding; SubProgramError and AssembleError when the program
// cannot be put together.
VEK_EXPORT KnitcadStatus ReadKnitcadFile(std::span<const std::uint8_t> file,
                                         KnitcadDesignFile& read, const KnitcadReport& report);

}  // namespace compile
