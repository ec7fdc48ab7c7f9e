#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/hcd/HcdRecords.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileInfo.h"
#include "platform/support/Export.h"

#include <QString>

#include <optional>

// Building an HCD file from a set of part buffers.
namespace compile {

enum class HcdBuildStatus {
    Built,
    // The work-parameter slot is compressed and does not uncompress.
    BadWorkParameters,
    // A part buffer does not hold the bytes it claims, or does not compress.
    BadPart,
    // The file would be longer than its 32-bit length field can say.
    TooLarge,
    // A header text has a character the code page lacks.
    TextNotEncodable,
    // The file could not be written; an existing file is left as it was.
    WriteFailed,
};

struct HcdBuildOptions {
    tagBuildHcdInfo info;
    // Set: the sectioned work parameters are made only when slot 17 already
    // has data.
    bool presentOnly = false;
    // The header of the file being rebuilt: its kept fields stay and its
    // modification count grows by one.
    std::optional<tagHcdHeader> oldHeader;
};

// Writes the file of slots 0-21: slots 0, 1 and 2 always, the others when
// they hold data. Slot 2 becomes the 5472-byte work-parameter block and is
// compressed, slot 17 is brought up to date from it (or dropped when the
// keep flag is 0); the other parts are stored as the caller compressed them.
// The caller's slots 2 and 17 are changed on the way; their contents are
// not meant to be used afterwards.
VEK_EXPORT HcdBuildStatus BuildHcdFile(const QString& path, tagHcdBufferInfo& parts,
                                       const tagMachineCompileInfo& machine,
                                       const HcdBuildOptions& options);

}  // namespace compile
