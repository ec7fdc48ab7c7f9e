#pragma once

#include <cstdint>

// The program's three C exports around zlib's one-call compression, found by
// name by whoever loads the program. Sizes are 32-bit; each `destinationSize`
// is the capacity on entry and the bytes written on return. The results are
// 1 for success and 0 for any zlib error, after which the destination size
// is whatever zlib left in it.
extern "C" {

[[gnu::visibility("default")]] int Z_Compress(std::uint8_t* destination,
                                              std::uint32_t* destinationSize,
                                              const std::uint8_t* source, std::uint32_t sourceSize);

// The largest compressed size of `sourceSize` bytes: n + n/4096 + n/16384 + 11,
// wrapping in 32 bits.
[[gnu::visibility("default")]] std::uint32_t Z_CompressLen(std::uint32_t sourceSize);

[[gnu::visibility("default")]] int Z_UnCompress(std::uint8_t* destination,
                                                std::uint32_t* destinationSize,
                                                const std::uint8_t* source,
                                                std::uint32_t sourceSize);
}
