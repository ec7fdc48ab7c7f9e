#pragma once

#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// Compression of one part buffer in place, by the method its `method` word
// records.
namespace compile {

// Compresses a plain buffer with method 1 or 2. An empty buffer answers true
// and stays as it is; an already compressed buffer, method 0, an unknown
// method or a failed compression answer false and leave the buffer
// unchanged. The new block is padded with zeros to a multiple of 4 bytes.
VEK_EXPORT bool CompressBuffer(tagDataBufferInfo& buffer, std::uint16_t method);

// The packed block of a plain part, made apart from the part's record.
struct PackedBlock {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t plainLength = 0;
    std::uint32_t length = 0;
    std::uint16_t method = MethodPlain;

    // Makes `buffer` the packed part, keeping its shape.
    void PutInto(tagDataBufferInfo& buffer) &&;
};

// Packs `plain` (not empty) with method 1 or 2 as CompressBuffer does and
// leaves it as it is, so another thread may read it meanwhile; nothing when
// the method is unknown or the compression fails.
VEK_EXPORT std::optional<PackedBlock> PackBytes(std::span<const std::uint8_t> plain,
                                                std::uint16_t method);

// Unpacks a compressed buffer into exactly `size` bytes (padded with zeros to
// a multiple of 4). A plain buffer answers true at once. An unknown method, a
// stream that is damaged or gives more or fewer bytes than `size`, or a
// `size` no stream of `length` bytes can expand to answer false and leave
// the buffer unchanged.
VEK_EXPORT bool UncompressBuffer(tagDataBufferInfo& buffer);

}  // namespace compile
