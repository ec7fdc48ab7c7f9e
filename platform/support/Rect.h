#pragma once

#include <QRect>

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

    // 64-bit, so that no pair of corners overflows them; a rectangle inside an
    // image has sides that fit an int.
    std::int64_t width() const { return std::int64_t{right} - left; }
    std::int64_t height() const { return std::int64_t{bottom} - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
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

    // The same cells as a QRect; only for a rectangle whose sides fit an int.
    QRect toQRect() const {
        return {left, top, static_cast<int>(width()), static_cast<int>(height())};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace platform
