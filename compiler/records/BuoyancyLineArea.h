#pragma once

#include "platform/support/Rect.h"

#include <array>
#include <cstdint>

namespace compile {

// An area of float lines that the compile treats apart: 28 bytes.
struct tagBuoyancyLineArea {
    platform::Rect area;
    std::array<std::uint8_t, 8> bytes{};
    std::int32_t value = 0;

    friend bool operator==(const tagBuoyancyLineArea&, const tagBuoyancyLineArea&) = default;
};

}  // namespace compile
