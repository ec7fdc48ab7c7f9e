#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/records/PartBuffers.h"

#include <QString>

#include <cstdint>

namespace compile {

// Rebuilds the HCD file at `path` with the part of single-part number
// `number` replaced by `part`, keeping the file's creation date, texts and
// every other part. A new CNT part gets a fresh header counted from its
// pages. False, with the file as it was, for the header's thumbnail (3), a
// number that names no replaceable part, a file that does not read, or a
// part that cannot be stored.
bool ReplaceHcdPart(const QString& path, std::uint32_t number, const tagDataBufferInfo& part,
                    const tagBuildHcdInfo& build);

}  // namespace compile
