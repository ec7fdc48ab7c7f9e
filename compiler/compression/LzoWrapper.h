#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>

// LZO1X compression of machine-file parts, with the calls and results of the
// zlib wrapper (ZlibWrapper.h).
namespace compile {

// LZO1X's worst case for `sourceLength` bytes.
VEK_EXPORT std::size_t LZO_CompressLen(std::size_t sourceLength);

// LZO1X-1; a destination too small for the result answers false.
VEK_EXPORT bool LZO_Compress(std::span<std::uint8_t> destination, std::size_t& written,
                             std::span<const std::uint8_t> source);

// The safe LZO1X decompressor: it never writes past the destination or reads
// past the source, and the source must be consumed exactly.
VEK_EXPORT bool LZO_UnCompress(std::span<std::uint8_t> destination, std::size_t& written,
                               std::span<const std::uint8_t> source);

}  // namespace compile
