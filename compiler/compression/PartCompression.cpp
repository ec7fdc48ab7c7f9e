/*
 * Packs and unpacks the data block of a part buffer through a pair of codecs chosen by the method
 * word. CompressBuffer lets PackBytes build a separate block and moves it into the buffer only on
 * success; UncompressBuffer likewise fills a fresh block and swaps it in last. In a packed buffer
 * `size` is the plain length and `length` the packed bytes without their padding; once unpacked,
 * both are the plain length.
 */
#include "compiler/compression/PartCompression.h"

#include "compiler/compression/LzoWrapper.h"
#include "compiler/compression/ZlibWrapper.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace compile {

namespace {

// No deflate stream expands more than 1032-fold and no LZO1X stream more
// than about 255-fold, so a stated size beyond this is a damaged part and is
// refused before anything is allocated for it.
constexpr std::uint64_t MaxExpansion = 1032;

struct Codec {
    std::size_t (*bound)(std::size_t);
    bool (*compress)(std::span<std::uint8_t>, std::size_t&, std::span<const std::uint8_t>);
    bool (*uncompress)(std::span<std::uint8_t>, std::size_t&, std::span<const std::uint8_t>);
};

const Codec* codecOf(std::uint16_t method) {
    static constexpr Codec Zlib{Z_CompressLen, Z_Compress, Z_UnCompress};
    static constexpr Codec Lzo{LZO_CompressLen, LZO_Compress, LZO_UnCompress};
    switch (method) {
        case MethodZlib:
            return &Zlib;
        case MethodLzo:
            return &Lzo;
        default:
            return nullptr;
    }
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t pad4(std::size_t length) {
    return (length + 3) & ~std::size_t{3};
}

// Null means either a length of 0 or a failed allocation, so a caller that accepts empty data has
// to check the length as well.
std::unique_ptr<std::uint8_t[]> zeroedBytes(std::size_t length) {
    return std::unique_ptr<std::uint8_t[]>(length == 0 ? nullptr
                                                       : new (std::nothrow) std::uint8_t[length]());
}

}  // namespace

// Gives up the block's data, hence callable only on an rvalue.
void PackedBlock::PutInto(tagDataBufferInfo& buffer) && {
    buffer.data = std::move(data);
    buffer.size = plainLength;
    buffer.length = length;
    buffer.method = method;
}

std::optional<PackedBlock> PackBytes(std::span<const std::uint8_t> plain, std::uint16_t method) {
    const Codec* codec = codecOf(method);
    if (codec == nullptr || plain.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    const std::size_t bound = codec->bound(plain.size());
    const std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[bound]);
    std::size_t written = 0;
    // The limit less 3 is 4294967292, itself a multiple of 4, so the padded length stays within 32
    // bits too.
    if (!scratch || !codec->compress({scratch.get(), bound}, written, plain) ||
        written > std::numeric_limits<std::uint32_t>::max() - 3) {
        return std::nullopt;
    }
    std::unique_ptr<std::uint8_t[]> packed = zeroedBytes(pad4(written));
    if (!packed) {
        return std::nullopt;
    }
    std::copy_n(scratch.get(), written, packed.get());
    return PackedBlock{.data = std::move(packed),
                       .plainLength = static_cast<std::uint32_t>(plain.size()),
                       .length = static_cast<std::uint32_t>(written),
                       .method = method};
}

bool CompressBuffer(tagDataBufferInfo& buffer, std::uint16_t method) {
    // Tested before the method, so an empty buffer answers true whatever its method word holds.
    if (!buffer.data || buffer.length == 0) {
        return true;
    }
    if (buffer.method != MethodPlain) {
        return false;
    }
    std::optional<PackedBlock> packed = PackBytes(buffer.bytes(), method);
    if (!packed) {
        return false;
    }
    std::move(*packed).PutInto(buffer);
    return true;
}

bool UncompressBuffer(tagDataBufferInfo& buffer) {
    if (buffer.method == MethodPlain) {
        return true;
    }
    const Codec* codec = codecOf(buffer.method);
    // The product is taken in 64 bits because it can pass 32; a `length` of 10 allows a `size` of
    // up to 10320.
    if (codec == nullptr || (!buffer.data && buffer.length != 0) ||
        buffer.size > std::uint64_t{buffer.length} * MaxExpansion) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> unpacked = zeroedBytes(pad4(buffer.size));
    if (!unpacked && buffer.size != 0) {
        return false;
    }
    std::size_t written = 0;
    // The codec is offered `size` bytes without the padding, so a longer stream fails there and a
    // shorter one is caught by the count.
    if (!codec->uncompress({unpacked.get(), buffer.size}, written, buffer.bytes()) ||
        written != buffer.size) {
        return false;
    }
    // Frees the packed block, so it has to come after the codec has read it.
    buffer.data = std::move(unpacked);
    buffer.length = buffer.size;
    buffer.method = MethodPlain;
    return true;
}

}  // namespace compile
