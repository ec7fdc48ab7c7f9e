#include "utility/bytes/Lzss.h"

#include <algorithm>
#include <cstddef>

namespace handykit {

namespace {

constexpr std::size_t kRingBytes = 4096;
constexpr std::size_t kRingStart = 4078;
constexpr std::size_t kShortestReference = 3;

}  // namespace

// The ring is not kept: ring position (4078 + n) mod 4096 holds output byte
// n, so a reference reads the output 1 to 4096 bytes back, and before the
// first output byte the ring's zeros.
bool ExpandLzss(std::span<std::uint8_t> out, std::span<const std::uint8_t> packed) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < packed.size()) {
        unsigned flags = packed[at++];
        for (int item = 0; item < 8 && at < packed.size(); ++item, flags >>= 1) {
            if ((flags & 1) != 0) {
                if (written == out.size()) {
                    return false;
                }
                out[written++] = packed[at++];
                continue;
            }
            if (at + 1 >= packed.size()) {
                return true;
            }
            const std::size_t low = packed[at];
            const std::size_t high = packed[at + 1];
            at += 2;
            const std::size_t source = low | (high & 0xF0) << 4;
            const std::size_t length = (high & 0x0F) + kShortestReference;
            const std::size_t ringAt = (kRingStart + written) % kRingBytes;
            const std::size_t back = (ringAt - source + kRingBytes) % kRingBytes;
            const std::size_t distance = back == 0 ? kRingBytes : back;
            const std::size_t fits = std::min(length, out.size() - written);
            for (std::size_t k = 0; k < fits; ++k, ++written) {
                out[written] = written >= distance ? out[written - distance] : std::uint8_t{0};
            }
            if (fits < length) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace handykit
