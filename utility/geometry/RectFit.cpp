#include "utility/geometry/RectFit.h"

#include <cmath>

namespace {

// A shrunk length; 0 where a picture and an area without width or height
// leave no number.
std::int32_t shrunkLength(double length) {
    return std::isfinite(length) ? static_cast<std::int32_t>(length) : 0;
}

}  // namespace

platform::Rect StretchRect(const platform::Rect& area, int width, int height) {
    const std::int32_t areaWidth = area.width();
    const std::int32_t areaHeight = area.height();
    if (width < areaWidth && height < areaHeight) {
        const std::int32_t left = area.left + (areaWidth - width) / 2;
        const std::int32_t top = area.top + (areaHeight - height) / 2;
        return {left, top, left + width, top + height};
    }
    platform::Rect box = area;
    const double w = width;
    const double h = height;
    if (h / w > static_cast<double>(areaHeight) / areaWidth) {
        const std::int32_t shrunk = shrunkLength(w / (h / areaHeight));
        box.left = area.left + (areaWidth - shrunk) / 2;
        box.right = box.left + shrunk;
    } else {
        const std::int32_t shrunk = shrunkLength(h / (w / areaWidth));
        box.top = area.top + (areaHeight - shrunk) / 2;
        box.bottom = box.top + shrunk;
    }
    return box;
}

platform::Rect XorRect(const platform::Rect& a, const platform::Rect& b) {
    return a.normalized().intersected(b.normalized());
}
