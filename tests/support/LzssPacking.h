/*
 * Packs bytes into LZSS for tests in one forward pass. Each flag byte is reserved first and filled
 * in while up to eight items, literals or two-byte matches, are appended behind it.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vektest {

// LZSS as the readers unpack it (utility/bytes/Lzss.h): greedy matches of 3
// to 18 bytes at a few short distances, else literals. Output byte n sits at
// ring position (4078 + n) mod 4096.
inline std::vector<std::uint8_t> PackLzss(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> packed;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t flagAt = packed.size();
        packed.push_back(0);
        for (int item = 0; item < 8 && at < data.size(); ++item) {
            std::size_t bestLength = 0;
            std::size_t bestDistance = 0;
            for (const std::size_t distance : {1u, 2u, 4u, 8u, 64u}) {
                // Distances ascend, so the later ones would reach before the start too.
                if (distance > at) {
                    break;
                }
                std::size_t length = 0;
                // A match may run into its own output: at distance 1 one byte repeats up to 18
                // times.
                while (length < 18 && at + length < data.size() &&
                       data[at + length] == data[at + length - distance]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
            }
            if (bestLength < 3) {
                packed[flagAt] = static_cast<std::uint8_t>(packed[flagAt] | 1u << item);
                packed.push_back(data[at++]);
                continue;
            }
            // For example, at 1 with distance 1 and length 18, ring is 4078 (0xFEE) and the pair
            // is EE FF.
            const std::size_t ring = (4078 + at - bestDistance) % 4096;
            packed.push_back(static_cast<std::uint8_t>(ring & 0xFF));
            packed.push_back(static_cast<std::uint8_t>((ring >> 4 & 0xF0) | (bestLength - 3)));
            at += bestLength;
        }
    }
    return packed;
}

}  // namespace vektest
