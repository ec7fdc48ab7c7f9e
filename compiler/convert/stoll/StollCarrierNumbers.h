#pragma once

#include <optional>

// The converter names carriers as the CNT page does: numbers 1 to 8 and 11
// to 18. In masks and needle-position codes a carrier is its index 0 to 15.
namespace compile::stoll {

inline constexpr int StollCarrierCount = 16;

// The index of carrier number `number`; none for any other number.
constexpr std::optional<int> CarrierIndexOf(int number) {
    if (number >= 1 && number <= 8) {
        return number - 1;
    }
    if (number >= 11 && number <= 18) {
        return number - 3;
    }
    return std::nullopt;
}

// The number of carrier index `index` (0 to 15).
constexpr int CarrierNumberOf(int index) {
    return index < 8 ? index + 1 : index + 3;
}

// The mask bit of carrier number `number`; 0 for any other number.
constexpr unsigned CarrierBitOf(int number) {
    const std::optional<int> index = CarrierIndexOf(number);
    return index ? 1U << *index : 0U;
}

}  // namespace compile::stoll
