#pragma once

#include <array>
#include <cstdint>

namespace compile {

// What the carrier tracking keeps of one yarn carrier over the pages (one
// record per carrier). Page -1 and needle 0xFFFF stand for "not yet seen".
struct tagCarrierTrack {
    static constexpr std::uint16_t NoNeedle = 0xFFFF;

    std::uint8_t state = 0;
    std::int32_t page = -1;
    std::array<std::int32_t, 2> firstValues{};
    std::array<std::uint16_t, 2> firstNeedles{NoNeedle, NoNeedle};
    std::array<std::int32_t, 2> secondValues{};
    std::array<std::uint16_t, 2> secondNeedles{NoNeedle, NoNeedle};
    std::array<std::int32_t, 3> counts{};
    std::array<std::uint16_t, 4> sideNeedles{NoNeedle, NoNeedle, NoNeedle, NoNeedle};
    std::array<std::uint16_t, 32> needles = [] {
        std::array<std::uint16_t, 32> all{};
        all.fill(NoNeedle);
        return all;
    }();

    friend bool operator==(const tagCarrierTrack&, const tagCarrierTrack&) = default;
};

}  // namespace compile
