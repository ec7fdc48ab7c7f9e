/*
 * Wraps zlib's one-call functions for callers that count in 32 bits, turning zlib's result codes
 * into 1 or 0.
 */
#include "cntcompiler/ZlibExports.h"

#include <zlib.h>

namespace {

// zlib counts sizes in uLong; the written size never exceeds the 32-bit
// capacity it was given.
template <typename Call>
int RunWithSize(std::uint32_t* destinationSize, Call call) {
    // zlib writes the size through a uLongf pointer, which is wider than 32 bits on 64-bit Linux,
    // so it gets a local instead of the caller's field.
    uLongf size = *destinationSize;
    const int result = call(size);
    *destinationSize = static_cast<std::uint32_t>(size);
    return result == Z_OK ? 1 : 0;
}

}  // namespace

extern "C" {

int Z_Compress(std::uint8_t* destination, std::uint32_t* destinationSize,
               const std::uint8_t* source, std::uint32_t sourceSize) {
    return RunWithSize(destinationSize, [&](uLongf& size) {
        return compress2(destination, &size, source, sourceSize, Z_DEFAULT_COMPRESSION);
    });
}

std::uint32_t Z_CompressLen(std::uint32_t sourceSize) {
    // For 16384 bytes this gives 16384 + 4 + 1 + 11 = 16400.
    return sourceSize + (sourceSize >> 12) + (sourceSize >> 14) + 11;
}

int Z_UnCompress(std::uint8_t* destination, std::uint32_t* destinationSize,
                 const std::uint8_t* source, std::uint32_t sourceSize) {
    return RunWithSize(destinationSize, [&](uLongf& size) {
        return uncompress(destination, &size, source, sourceSize);
    });
}
}
