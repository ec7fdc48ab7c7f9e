/*
 * Builds and reads the masked binary payload. A request is compressed behind the room left for its
 * header, gets its key and fields, and is masked last. A reply goes the other way: it is unmasked,
 * its header is read, and its lengths are checked before views of its parts are handed out.
 * Inflating a part is a separate call, which needs the payload's memory to be still alive.
 */
#include "compiler/transfer/TransferPayload.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/compression/ZlibWrapper.h"
#include "platform/support/ByteOrder.h"

#include <QRandomGenerator>

#include <limits>

namespace compile {
namespace {

// The header's fields in offset order; one list for the writer and the reader.
template <typename Header, typename Field>
void visitTransferHeader(Header& header, Field&& field) {
    // The fields start right behind the 16-byte key. Offsets 48 to 87 are not visited, so a
    // request holds zeros there before it is masked.
    field(16, header.version);
    field(20, header.cntLength);
    field(24, header.cntSize);
    field(28, header.patRowsToDrop);
    field(32, header.prmRowShift);
    field(36, header.patLength);
    field(40, header.patSize);
    field(44, header.kind);
}

void WriteTransferHeader(const tagTransferHeader& header, std::span<std::uint8_t> bytes) {
    visitTransferHeader(header, [bytes](std::size_t at, std::uint32_t value) {
        platform::storeLe32(bytes, at, value);
    });
}

tagTransferHeader ReadTransferHeader(std::span<const std::uint8_t> bytes) {
    tagTransferHeader header;
    visitTransferHeader(header, [bytes](std::size_t at, std::uint32_t& value) {
        value = platform::loadLe32(bytes, at);
    });
    return header;
}

void FillRandomKey(std::span<std::uint8_t> key) {
    // Four 32-bit numbers at offsets 0, 4, 8 and 12 make up the key; the span may be longer, and
    // its rest is not touched.
    for (std::size_t at = 0; at < TransferKeyBytes; at += 4) {
        platform::storeLe32(key, at, QRandomGenerator::global()->generate());
    }
}

}  // namespace

void MaskTransferBytes(std::span<std::uint8_t> bytes) {
    // Starting behind the key leaves the key itself unchanged, so a second run undoes the first.
    // Offset 16 takes key byte 0 and offset 35 takes key byte 3.
    for (std::size_t i = TransferKeyBytes; i < bytes.size(); ++i) {
        bytes[i] ^= bytes[i % TransferKeyBytes];
    }
}

std::optional<std::vector<std::uint8_t>> BuildTransferRequest(std::span<const std::uint8_t> cnt,
                                                              std::uint32_t kind) {
    if (cnt.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> request(TransferHeaderBytes + Z_CompressLen(cnt.size()));
    std::size_t written = 0;
    if (!Z_Compress(std::span(request).subspan(TransferHeaderBytes), written, cnt) ||
        written > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    request.resize(TransferHeaderBytes + written);
    // Key and header must be in place before masking, which reads the key and covers the fields
    // from offset 16 on.
    FillRandomKey(request);
    WriteTransferHeader({.cntLength = static_cast<std::uint32_t>(written),
                         .cntSize = static_cast<std::uint32_t>(cnt.size()),
                         .kind = kind},
                        request);
    MaskTransferBytes(request);
    return request;
}

std::optional<TransferReply> ReadTransferReply(std::span<std::uint8_t> payload) {
    if (payload.size() < TransferHeaderBytes) {
        return std::nullopt;
    }
    MaskTransferBytes(payload);
    const tagTransferHeader header = ReadTransferHeader(payload);
    const std::span<const std::uint8_t> parts = payload.subspan(TransferHeaderBytes);
    // The sum is taken in 64 bits because two 32-bit lengths could wrap: 0xFFFFFFFF + 1 would
    // become 0 and pass. Bytes left over behind both parts are accepted.
    if (std::uint64_t{header.cntLength} + header.patLength > parts.size() ||
        header.cntSize > MaxTransferPartBytes || header.patSize > MaxTransferPartBytes) {
        return std::nullopt;
    }
    return TransferReply{.header = header,
                         .cnt = parts.first(header.cntLength),
                         .pat = parts.subspan(header.cntLength, header.patLength)};
}

std::optional<tagDataBufferInfo> InflateTransferPart(std::span<const std::uint8_t> compressed,
                                                     std::uint32_t size) {
    tagDataBufferInfo part;
    // The limit is tested before anything is allocated.
    if (size > MaxTransferPartBytes || !part.Alloc(compressed)) {
        return std::nullopt;
    }
    part.method = MethodZlib;
    part.size = size;
    if (!UncompressBuffer(part)) {
        return std::nullopt;
    }
    return part;
}

}  // namespace compile
