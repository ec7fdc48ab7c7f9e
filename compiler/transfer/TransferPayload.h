#pragma once

#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The binary payload that travels inside the transfer documents, both ways:
// a 16-byte mask key, a header of 32-bit little-endian fields up to offset
// 88, then zlib-compressed parts. Every byte from offset 16 on is masked
// with the key byte of its offset modulo 16.
namespace compile {

inline constexpr std::size_t TransferKeyBytes = 16;
inline constexpr std::size_t TransferHeaderBytes = 88;
// The largest part a reply may unpack to.
inline constexpr std::uint32_t MaxTransferPartBytes = 256u << 20;

struct tagTransferHeader {
    std::uint32_t version = 0;  // 0 in a request; a reply of version 0 is too new for us
    std::uint32_t cntLength = 0;
    std::uint32_t cntSize = 0;
    std::uint32_t patRowsToDrop = 0;
    std::uint32_t prmRowShift = 0;
    std::uint32_t patLength = 0;
    std::uint32_t patSize = 0;
    std::uint32_t kind = 0;  // the machine kind of a request
};

struct TransferReply {
    tagTransferHeader header;
    std::span<const std::uint8_t> cnt;  // compressed, empty when the reply has none
    std::span<const std::uint8_t> pat;
};

// Masks, or unmasks again, `bytes` in place.
VEK_EXPORT void MaskTransferBytes(std::span<std::uint8_t> bytes);

// The masked request for a CNT part of a machine of `kind`, under a fresh
// random key; nothing when the part cannot be compressed.
VEK_EXPORT std::optional<std::vector<std::uint8_t>> BuildTransferRequest(
    std::span<const std::uint8_t> cnt, std::uint32_t kind);

// Unmasks `payload` in place and reads it; nothing when it is shorter than
// its header, its parts do not lie within it, or a part would unpack to more
// than MaxTransferPartBytes. The parts view `payload`.
VEK_EXPORT std::optional<TransferReply> ReadTransferReply(std::span<std::uint8_t> payload);

// The `size` bytes a part unpacks to, as a plain flat buffer; nothing unless
// it unpacks to exactly that many.
VEK_EXPORT std::optional<tagDataBufferInfo> InflateTransferPart(
    std::span<const std::uint8_t> compressed, std::uint32_t size);

}  // namespace compile
