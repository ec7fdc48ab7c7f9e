#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// A rectangle of cells whose right and bottom edges lie just outside it:
// a rectangle from column 2 to column 5 inclusive has left 2 and right 6.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    bool isNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

    // The same cells with left <= right and top <= bottom.
    Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    // The cells in both; empty when they share none.
    Rect intersected(const Rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace platform
