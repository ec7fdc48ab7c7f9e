#include "drawing/pickers/HatchStyles.h"

#include <array>
#include <cstdint>

namespace sketchkit {
namespace {

// One row of eight pixels per byte, the leftmost pixel in the top bit; a set
// bit takes the fore colour.
using Tile = std::array<std::uint8_t, kHatchTileSize>;

// The 8 × 8 ordered-dither matrix: each threshold 0 to 63 once, spread so
// that any count of the lowest thresholds covers the tile evenly.
constexpr std::array<std::array<int, 8>, 8> kDither = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// `percent` of the 64 pixels, rounded to the nearest pixel, spread evenly.
constexpr Tile percentTile(int percent) {
    const int pixels = (percent * 64 + 50) / 100;
    Tile tile{};
    for (std::size_t row = 0; row < tile.size(); ++row) {
        for (std::size_t column = 0; column < tile.size(); ++column) {
            if (kDither[row][column] < pixels) {
                tile[row] |= static_cast<std::uint8_t>(0x80U >> column);
            }
        }
    }
    return tile;
}

constexpr std::array<Tile, kHatchStyleCount> kTiles = {{
    // Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross.
    {0xFF, 0, 0, 0, 0, 0, 0, 0},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    // Percent 5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90.
    percentTile(5),
    percentTile(10),
    percentTile(20),
    percentTile(25),
    percentTile(30),
    percentTile(40),
    percentTile(50),
    percentTile(60),
    percentTile(70),
    percentTile(75),
    percentTile(80),
    percentTile(90),
    // Light, dark and wide downward and upward diagonals.
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99},
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},
    // Light vertical and horizontal, narrow vertical and horizontal, dark
    // vertical and horizontal.
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},
    {0xFF, 0, 0, 0, 0xFF, 0, 0, 0},
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},
    {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},
    // Dashed downward and upward diagonals, dashed horizontal and vertical.
    {0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0},
    {0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0},
    {0xF0, 0, 0, 0, 0x0F, 0, 0, 0},
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08},
    // Small and large confetti, zigzag, wave.
    {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04},
    {0xC0, 0xCC, 0x0C, 0x60, 0x63, 0x03, 0x18, 0x18},
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},
    {0x60, 0x90, 0x09, 0x06, 0, 0, 0, 0},
    // Diagonal and horizontal brick, weave, plaid, divot.
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x15, 0x22, 0x51},
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},
    {0x40, 0x20, 0x40, 0, 0x04, 0x02, 0x04, 0},
    // Dotted grid, dotted diamond, shingle, trellis, sphere.
    {0xAA, 0, 0x80, 0, 0x80, 0, 0x80, 0},
    {0x80, 0, 0x22, 0, 0x08, 0, 0x22, 0},
    {0x03, 0x0C, 0x30, 0xC0, 0x40, 0x20, 0x10, 0x08},
    {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99},
    {0x3C, 0x42, 0x99, 0x81, 0x81, 0x42, 0x3C, 0},
    // Small grid, small and large checker board, outlined and solid diamond.
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0x10, 0x28, 0x44, 0x82, 0x01, 0x82, 0x44, 0x28},
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0},
}};

constexpr std::array<const char16_t*, 6> kNamedStyles = {
    u"Horizontal", u"Vertical", u"ForwardDiagonal", u"BackwardDiagonal", u"Cross", u"No"};

}  // namespace

bool IsHatchStyle(int style) {
    return style >= 0 && style < kHatchStyleCount;
}

bool HatchPixel(int style, int column, int row) {
    if (!IsHatchStyle(style) || column < 0 || column >= kHatchTileSize || row < 0 ||
        row >= kHatchTileSize) {
        return false;
    }
    return (kTiles[static_cast<std::size_t>(style)][static_cast<std::size_t>(row)] &
            (0x80 >> column)) != 0;
}

QImage HatchTile(int style, QRgb fore, QRgb back) {
    if (!IsHatchStyle(style)) {
        return {};
    }
    QImage tile(kHatchTileSize, kHatchTileSize, QImage::Format_ARGB32);
    for (int row = 0; row < kHatchTileSize; ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(tile.scanLine(row));
        for (int column = 0; column < kHatchTileSize; ++column) {
            pixels[column] = HatchPixel(style, column, row) ? fore : back;
        }
    }
    return tile;
}

std::optional<QBrush> HatchBrush(int style, QRgb fore, QRgb back) {
    if (!IsHatchStyle(style)) {
        return std::nullopt;
    }
    return QBrush(HatchTile(style, fore, back));
}

QString GetHatchStyleName(int style) {
    if (style >= 0 && style <= 4) {
        return QString::fromUtf16(kNamedStyles[static_cast<std::size_t>(style)]);
    }
    if (style == kHatchStyleCount) {
        return QString::fromUtf16(kNamedStyles.back());
    }
    return IsHatchStyle(style) ? u"???"_qs : QString();
}

}  // namespace sketchkit
