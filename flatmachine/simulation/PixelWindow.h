#pragma once

namespace velmar {

// A part of a full-width line picture: the pixel columns from `first`, `width` of them.
struct PixelWindow {
    int first = 0;
    int width = 0;

    int end() const { return first + width; }
    bool Overlaps(int left, int right) const { return right >= first && left < end(); }
    bool operator==(const PixelWindow&) const = default;
};

}  // namespace velmar
