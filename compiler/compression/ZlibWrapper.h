#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>

// One-call zlib compression as machine-file parts and conversion payloads
// use it. Each call fills `destination` and sets `written` to the bytes it
// produced; every failure (too small a destination, damaged or truncated
// input) answers false.
namespace compile {

// The largest compressed length of `sourceLength` bytes: compressing into a
// destination this large never runs out of room.
VEK_EXPORT std::size_t Z_CompressLen(std::size_t sourceLength);

// A zlib stream at the default level; a source of a few megabytes or more is
// deflated in slices side by side, which any inflater reads as one stream.
VEK_EXPORT bool Z_Compress(std::span<std::uint8_t> destination, std::size_t& written,
                           std::span<const std::uint8_t> source);

// Unpacks a zlib stream.
VEK_EXPORT bool Z_UnCompress(std::span<std::uint8_t> destination, std::size_t& written,
                             std::span<const std::uint8_t> source);

// Unpacks a gzip stream; the whole member must fit the destination.
VEK_EXPORT bool Z_UnGzip(std::span<std::uint8_t> destination, std::size_t& written,
                         std::span<const std::uint8_t> source);

}  // namespace compile
