// Part decompression over any bytes: two bytes of method, four of stated size
// (both little-endian), then the stream. A part either unpacks to exactly its
// stated size or is refused and left as it was.

#include "compiler/compression/PartCompression.h"
#include "fuzz/FuzzTarget.h"
#include "platform/support/ByteOrder.h"

#include <span>
#include <vector>

namespace {

using vekfuzz::require;

constexpr std::size_t HeadSize = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeadSize) {
        return 0;
    }
    compile::tagDataBufferInfo part;
    part.Alloc(static_cast<std::uint32_t>(size - HeadSize), data + HeadSize);
    const std::span<const std::uint8_t> head(data, HeadSize);
    part.method = platform::loadLe16(head, 0);
    part.size = platform::loadLe32(head, 2);
    const std::uint16_t method = part.method;
    const std::uint32_t statedSize = part.size;
    const auto stream = part.bytes();
    const std::vector<std::uint8_t> before(stream.begin(), stream.end());

    if (compile::UncompressBuffer(part)) {
        require(part.method == compile::MethodPlain);
        require(method == compile::MethodPlain || part.length == statedSize);
    } else {
        const auto kept = part.bytes();
        require(part.method == method && part.size == statedSize);
        require(std::vector<std::uint8_t>(kept.begin(), kept.end()) == before);
    }
    return 0;
}
