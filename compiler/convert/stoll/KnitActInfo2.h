#pragma once

#include <array>
#include <cstdint>

namespace compile::stoll {

// One system's item of a knit row, as decoded from its statement. Index 0 is
// the front-bed slot, index 1 the back-bed slot.
struct tagKnitActInfo2 {
    using Pair = std::array<std::int32_t, 2>;

    std::int32_t JacquardStep = 0;  // how far the jacquard line pointer moves after the row
    Pair Kind{};                    // 0 none, 1 knit, 2 transfer, 3 knit and hand over
    Pair Select{};  // bit c for jacquard symbol code c; bit 31 for a character that is none
    Pair Cam{};     // 0 none, 1 knit the second selection, 4 receive
    Pair Select2{};
    Pair Density{};                // 0 when none was given
    std::int32_t TransferRow = 0;  // 1 for the transfer forms

    friend bool operator==(const tagKnitActInfo2&, const tagKnitActInfo2&) = default;
};

}  // namespace compile::stoll
