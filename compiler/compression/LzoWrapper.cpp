/*
 * Wraps LZO1X compression and decompression in calls that take spans and answer true or false.
 * Both directions first make sure that the library has started. Compression writes straight into a
 * destination of at least the worst-case length and otherwise goes through a scratch block,
 * because the compressor is given no output limit.
 */
#include "compiler/compression/LzoWrapper.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <new>

namespace compile {

namespace {

// The static runs lzo_init once, on the first call; a failed start is remembered, so later calls
// fail too.
bool lzoReady() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// LZO1X-1 writes without a bound, so it only ever gets a destination of the
// worst-case length.
bool compressUnbounded(std::uint8_t* destination, std::size_t& written,
                       std::span<const std::uint8_t> source) {
    const std::unique_ptr<std::uint8_t[]> workMemory(new (std::nothrow)
                                                         std::uint8_t[LZO1X_1_MEM_COMPRESS]);
    if (!workMemory) {
        return false;
    }
    lzo_uint length = 0;
    const int result =
        lzo1x_1_compress(source.data(), source.size(), destination, &length, workMemory.get());
    written = length;
    return result == LZO_E_OK;
}

}  // namespace

// 1600 bytes give 1600 + 100 + 64 + 3 = 1767, and an empty source still gives 67.
std::size_t LZO_CompressLen(std::size_t sourceLength) {
    return sourceLength + sourceLength / 16 + 64 + 3;
}

bool LZO_Compress(std::span<std::uint8_t> destination, std::size_t& written,
                  std::span<const std::uint8_t> source) {
    written = 0;
    if (!lzoReady()) {
        return false;
    }
    const std::size_t bound = LZO_CompressLen(source.size());
    if (destination.size() >= bound) {
        return compressUnbounded(destination.data(), written, source);
    }
    const std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[bound]);
    std::size_t length = 0;
    // The result may fit where the worst case does not, so its length is checked only after
    // compressing, and the destination stays untouched until then.
    if (!scratch || !compressUnbounded(scratch.get(), length, source) ||
        length > destination.size()) {
        return false;
    }
    std::memcpy(destination.data(), scratch.get(), length);
    written = length;
    return true;
}

bool LZO_UnCompress(std::span<std::uint8_t> destination, std::size_t& written,
                    std::span<const std::uint8_t> source) {
    written = 0;
    if (!lzoReady()) {
        return false;
    }
    // Goes in as the room in the destination and comes back as the number of bytes written.
    lzo_uint length = destination.size();
    const int result =
        lzo1x_decompress_safe(source.data(), source.size(), destination.data(), &length, nullptr);
    written = length;
    return result == LZO_E_OK;
}

}  // namespace compile
