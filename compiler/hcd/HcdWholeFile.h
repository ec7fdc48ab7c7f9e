#pragma once

#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Whole machine files between disk and memory.
namespace compile {

// Every byte of the file; nothing when it cannot be read whole, is empty or
// is longer than a 32-bit length can say.
VEK_EXPORT std::optional<std::vector<std::uint8_t>> ReadWholeFile(const QString& path);
// The same bytes read straight into `buffer` as a flat block; false, with the
// buffer empty, when they cannot be had.
VEK_EXPORT bool ReadWholeFile(const QString& path, tagDataBufferInfo& buffer);

// Writes the bytes to a temporary file in the same folder and renames it over
// `path` only once every byte is written, so a failed write leaves an
// existing file as it was.
VEK_EXPORT bool WriteWholeFile(const QString& path, std::span<const std::uint8_t> bytes);

// The buffer then holds pad4(n) bytes, the first n copied from `source` and
// the rest zero. False, with the buffer empty, when the bytes cannot be had.
VEK_EXPORT bool CopyToPaddedBuffer(std::span<const std::uint8_t> source, tagDataBufferInfo& buffer);

}  // namespace compile
