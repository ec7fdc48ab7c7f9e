/*
 * Small helpers that swap two values, reverse, sort or search an array, and fold two numbers into
 * a byte. They keep no state, do not call one another and work directly on the caller's memory.
 */
#include "utility/bytes/ByteArrays.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace handykit {

void SwapChar(std::uint8_t& a, std::uint8_t& b) {
    std::swap(a, b);
}

void SwapINT(std::int32_t& a, std::int32_t& b) {
    std::swap(a, b);
}

void SwapU32(std::uint32_t& a, std::uint32_t& b) {
    std::swap(a, b);
}

void SwapU16(std::uint16_t& a, std::uint16_t& b) {
    std::swap(a, b);
}

void SwapArray(std::span<std::uint8_t> data) {
    std::ranges::reverse(data);
}

void SortArray(std::span<const std::uint8_t> source, std::span<std::uint8_t> target) {
    if (target.size() < source.size()) {
        return;
    }
    // Bytes of the target beyond the source's size stay as they are.
    const auto copy = target.first(source.size());
    std::ranges::copy(source, copy.begin());
    std::ranges::sort(copy);
}

int IndexArray(std::span<const char> data, char value) {
    // Only indices an int can hold are searched.
    const auto searched = data.first(std::min<std::size_t>(
        data.size(), static_cast<std::size_t>(std::numeric_limits<int>::max())));
    const auto found = std::ranges::find(searched, value);
    return found == searched.end() ? 0 : static_cast<int>(found - searched.begin());
}

int XorByte(std::uint32_t a, std::uint32_t b) {
    // The mask keeps the result within 0 to 255: 0x1FF and 0x0F give 0x1F0, then 0xF0.
    return static_cast<int>((a ^ b) & 0xFFu);
}

}  // namespace handykit
