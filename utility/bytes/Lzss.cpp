#include "utility/bytes/Lzss.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

namespace handykit {

namespace {

constexpr std::size_t kRingBytes = 4096;
constexpr std::size_t kRingStart = 4078;
constexpr std::size_t kShortestReference = 3;
constexpr std::size_t kItemsPerFlag = 8;
constexpr unsigned kAllLiterals = 0xFF;

// Writes the `length` bytes of a reference `distance` back from `written`,
// which `out` has room for. A reference nearer than its length re-reads its
// own output, so the copy runs byte by byte from the front.
void CopyBack(std::span<std::uint8_t> out, std::size_t written, std::size_t distance,
              std::size_t length) {
    std::uint8_t* const to = out.data() + written;
    if (distance > written) {
        // Before the output's first byte the ring holds its zeros.
        for (std::size_t k = 0; k < length; ++k) {
            to[k] = written + k >= distance ? out[written + k - distance] : std::uint8_t{0};
        }
        return;
    }
    const std::uint8_t* const from = to - distance;
    for (std::size_t k = 0; k < length; ++k) {
        to[k] = from[k];
    }
}

// Expands `packed` into `out` until either runs out, and gives the bytes it
// wrote; nothing when the stream holds more than `out` takes, which is then
// full.
std::optional<std::size_t> Expand(std::span<std::uint8_t> out,
                                  std::span<const std::uint8_t> packed) {
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < packed.size()) {
        unsigned flags = packed[at++];
        // Eight literals in a row, as a stream of data that packs badly
        // mostly is, go out in one copy.
        if (flags == kAllLiterals && packed.size() - at >= kItemsPerFlag &&
            out.size() - written >= kItemsPerFlag) {
            std::memcpy(out.data() + written, packed.data() + at, kItemsPerFlag);
            at += kItemsPerFlag;
            written += kItemsPerFlag;
            continue;
        }
        for (std::size_t item = 0; item < kItemsPerFlag && at < packed.size();
             ++item, flags >>= 1) {
            if ((flags & 1) != 0) {
                if (written == out.size()) {
                    return std::nullopt;
                }
                out[written++] = packed[at++];
                continue;
            }
            if (at + 1 >= packed.size()) {
                return written;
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
            CopyBack(out, written, distance, fits);
            written += fits;
            if (fits < length) {
                return std::nullopt;
            }
        }
    }
    return written;
}

}  // namespace

// The ring is not kept: ring position (4078 + n) mod 4096 holds output byte
// n, so a reference reads the output 1 to 4096 bytes back, and before the
// first output byte the ring's zeros.
bool ExpandLzss(std::span<std::uint8_t> out, std::span<const std::uint8_t> packed) {
    const std::optional<std::size_t> written = Expand(out, packed);
    if (!written) {
        return false;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(*written), out.end(), std::uint8_t{0});
    return true;
}

}  // namespace handykit
