/*
 * Maps Shima colour numbers to this system's codes through a fixed table, one number at a time or
 * over a whole 8-bit picture in place.
 */
#include "app/pictures/ShimaColors.h"

#include <array>

namespace tarvex {
namespace {

constexpr int kTranslated = 128;

// Row by row of sixteen numbers.
constexpr std::array<std::uint8_t, kTranslated> kShimaCodes{
    0,   1,  2,  3,  28, 29,  61,  71, 81,  91,  38,  4,   5,   0,   48,  49,   // 0
    16,  11, 12, 13, 20, 21,  22,  23, 31,  32,  33,  11,  12,  30,  40,  41,   // 16
    42,  43, 51, 52, 53, 11,  12,  50, 60,  6,   7,   24,  25,  26,  27,  34,   // 32
    35,  36, 80, 8,  9,  44,  45,  46, 47,  54,  55,  56,  70,  61,  62,  63,   // 48
    64,  65, 66, 67, 37, 57,  90,  71, 72,  73,  74,  75,  76,  77,  0,   0,    // 64
    100, 81, 82, 83, 84, 85,  86,  87, 14,  0,   110, 91,  92,  93,  94,  95,   // 80
    96,  97, 0,  0,  58, 111, 112, 0,  0,   0,   116, 117, 118, 119, 0,   4,    // 96
    5,   0,  0,  0,  60, 80,  0,   0,  120, 121, 122, 123, 124, 125, 126, 127,  // 112
};

}  // namespace

std::uint8_t ShimaColorCode(std::uint8_t number) {
    // The bound keeps the index inside the table. Several numbers share a code, 17 and 27 both
    // giving 11, so the mapping cannot be reversed.
    return number < kTranslated ? kShimaCodes[number] : number;
}

// Run it once per picture: 4 becomes 28, and a second pass would turn that 28 into 12. The colour
// table is left alone.
void TranslateShimaColors(QImage& picture) {
    if (picture.format() != QImage::Format_Indexed8) {
        return;
    }
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        // Stops at the width, as a scan line may have padding bytes after its last pixel.
        for (int x = 0; x < width; ++x) {
            row[x] = ShimaColorCode(row[x]);
        }
    }
}

}  // namespace tarvex
