#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar {

// One yarn-setting page of a pattern: byte 4 x (row - 1) + (system - 1) of
// its first 256 bytes holds the two carriers of that system in that row
// (rows 1 to 64, systems 1 to 4), the first in the high nibble and the second
// in the low one, 0 for none. The rest of the page is carried unread.
inline constexpr std::size_t kYarnPageBytes = 1024;
inline constexpr std::size_t kYarnPageUsedBytes = 256;
inline constexpr int kYarnPageRows = 64;
inline constexpr int kYarnPageSystems = 4;
using YarnPage = std::array<std::uint8_t, kYarnPageBytes>;

// The byte of `row` (1 to 64) and `system` (1 to 4) in a page.
constexpr std::size_t YarnPageByte(int row, int system) {
    return static_cast<std::size_t>(kYarnPageSystems * (row - 1) + (system - 1));
}

}  // namespace velmar
