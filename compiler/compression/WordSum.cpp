/*
 * Sums a byte run as little-endian 16-bit words; the bytes 01 02 03 give 0x0201 + 0x03 = 0x0204.
 */
#include "compiler/compression/WordSum.h"

#include "platform/support/ByteOrder.h"

namespace compile {

std::uint32_t WordSum(std::span<const std::uint8_t> bytes) {
    const std::size_t words = bytes.size() / 2;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < words; ++i) {
        sum += platform::loadLe16(bytes, 2 * i);
    }
    if (bytes.size() % 2 != 0) {
        sum += bytes.back();
    }
    return sum;
}

}  // namespace compile
