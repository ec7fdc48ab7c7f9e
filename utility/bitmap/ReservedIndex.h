#pragma once

#include <cstdint>

namespace handykit {

// Canvas indices above 200 are reserved marks that the protecting functions
// neither copy nor overwrite nor count.
inline constexpr std::uint8_t LastFreeIndex = 200;

inline bool isReservedIndex(std::uint8_t index) {
    return index > LastFreeIndex;
}

}  // namespace handykit
