#include "utility/geometry/RectFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace handykit {

namespace {

constexpr std::int64_t SmallestCoordinate = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t LargestCoordinate = std::numeric_limits<std::int32_t>::max();
// No side of a rectangle is longer.
constexpr std::int64_t LongestSide = LargestCoordinate - SmallestCoordinate;

// A corner of the box; only areas far beyond any screen push one past an int.
std::int32_t coordinate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, SmallestCoordinate, LargestCoordinate));
}

// A shrunk length; 0 where a picture and an area without width or height
// leave no number.
std::int64_t shrunkLength(double length) {
    const auto longest = static_cast<double>(LongestSide);
    return std::isfinite(length) ? static_cast<std::int64_t>(std::clamp(length, -longest, longest))
                                 : 0;
}

}  // namespace

platform::Rect StretchRect(const platform::Rect& area, int width, int height) {
    const std::int64_t areaWidth = area.width();
    const std::int64_t areaHeight = area.height();
    if (width < areaWidth && height < areaHeight) {
        const std::int64_t left = area.left + (areaWidth - width) / 2;
        const std::int64_t top = area.top + (areaHeight - height) / 2;
        return {coordinate(left), coordinate(top), coordinate(left + width),
                coordinate(top + height)};
    }
    platform::Rect box = area;
    const double w = width;
    const double h = height;
    const auto areaW = static_cast<double>(areaWidth);
    const auto areaH = static_cast<double>(areaHeight);
    if (h / w > areaH / areaW) {
        const std::int64_t shrunk = shrunkLength(w / (h / areaH));
        const std::int64_t left = area.left + (areaWidth - shrunk) / 2;
        box.left = coordinate(left);
        box.right = coordinate(left + shrunk);
    } else {
        const std::int64_t shrunk = shrunkLength(h / (w / areaW));
        const std::int64_t top = area.top + (areaHeight - shrunk) / 2;
        box.top = coordinate(top);
        box.bottom = coordinate(top + shrunk);
    }
    return box;
}

platform::Rect XorRect(const platform::Rect& a, const platform::Rect& b) {
    return a.normalized().intersected(b.normalized());
}

}  // namespace handykit
