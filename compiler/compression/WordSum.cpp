#include "compiler/compression/WordSum.h"

namespace compile {

std::uint32_t WordSum(std::span<const std::uint8_t> bytes) {
    const std::size_t words = bytes.size() / 2;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < words; ++i) {
        sum += static_cast<std::uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    if (bytes.size() % 2 != 0) {
        sum += bytes.back();
    }
    return sum;
}

}  // namespace compile
