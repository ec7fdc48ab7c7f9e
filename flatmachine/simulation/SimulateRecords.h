#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

// The small records of the knitting simulation beside its lines and needles.
namespace velmar {

// One carrier range of the current line; -1 is a position not given.
struct tagSimulateYarnRange {
    std::uint32_t Yarns = 0;  // carrier mask; 0 is a free entry
    std::int32_t From = -1;   // the needle positions between which the carriers work
    std::int32_t To = -1;
    std::int32_t First = -1;  // the first and last positions they actually worked
    std::int32_t Last = -1;

    bool HasBothEnds() const { return From >= 0 && To >= 0; }
};

// One cached picture of one line.
struct tagSimulateRowBitmap {
    static constexpr std::int32_t NoIconSize = 4;

    std::int32_t Line = 0;
    std::int32_t IconSize = NoIconSize;  // the icon size it was drawn with
    // The first pixel column of the full-width line that the picture holds:
    // only the needles around the view are drawn.
    std::int32_t WindowFirst = 0;
    std::unique_ptr<QImage> Bitmap;  // 32-bit, opaque

    void Reset() {
        Bitmap.reset();
        Line = 0;
        IconSize = NoIconSize;
        WindowFirst = 0;
    }
};

// One row of the yarn statistics.
struct tagYarnProportion {
    std::int32_t ColorNo = 0;     // the carrier's yarn colour number
    std::int32_t Proportion = 0;  // its share of the yarn in hundredths of a percent
    std::int32_t Circles = 0;     // the loops counted for it
};

}  // namespace velmar
