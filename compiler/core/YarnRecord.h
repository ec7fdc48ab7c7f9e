#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace compile {

inline constexpr std::size_t YarnRecordCount = 128;

// Where one yarn of a compile waits and how far it has knitted: 36 bytes,
// all zero until the yarn tables are set up from the document.
struct tagYarnRecord {
    std::int32_t parkingPosition = 0;
    std::array<std::int32_t, 2> positions{};
    std::int32_t leftmostNeedle = 0;
    std::int32_t rightmostNeedle = 0;
    std::uint8_t side = 0;  // 1 left, 2 right
    // Kept by the row generators while they knit.
    std::array<std::uint8_t, 15> working{};

    friend bool operator==(const tagYarnRecord&, const tagYarnRecord&) = default;
};
static_assert(sizeof(tagYarnRecord) == 36);

}  // namespace compile
