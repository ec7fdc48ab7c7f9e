#pragma once

#include "compiler/hcd/HcdRead.h"
#include "compiler/hcd/HcdRecords.h"
#include "compiler/records/PartBuffers.h"

#include <QString>

#include <cstdint>

// Whole parts of an HCD file on disk, read into part buffers.
namespace compile {

// Opens the file and reads every part into `parts` (emptied first), the
// work parameters in `workForm`; with `uncompress` set every slot but the
// sectioned work parameters is uncompressed. The file's header goes into
// `header` when one is given. On failure `parts` is left empty.
bool ReadHcdFileParts(const QString& path, tagHcdBufferInfo& parts, bool uncompress,
                      HcdHeaderBytes* header, HcdWorkPartForm workForm);

// Opens the file and reads the part of a single-part number, uncompressed.
// On failure `part` is left empty.
bool ReadHcdFilePart(const QString& path, std::uint32_t number, tagDataBufferInfo& part);

}  // namespace compile
