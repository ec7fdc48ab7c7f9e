#pragma once

#include "platform/support/Rect.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <span>

// The narrowing, hide and extending marks that Shape Setting writes on the
// edges of a shaped piece of the knit canvas.
namespace velmar {

enum class ShapeCodeKind {
    Knit = 0,
    Jacquard = 1,
    Custom = 2,
};

// The answers of the Shape Setting dialog, by the narrowing amount k = 1 to 7
// at index k - 1.
struct ShapeSettings {
    static constexpr int kMostNeedles = 7;
    using PerNeedles = std::array<int, kMostNeedles>;

    ShapeCodeKind kind = ShapeCodeKind::Knit;
    PerNeedles narrowing{1, 2, 3, 4, 5, 6, 7};
    PerNeedles hide{};
    PerNeedles leftCodes{};
    PerNeedles rightCodes{};
    // Cells of an extending mark; 0 writes none.
    int extending = 0;

    // The cells that get the narrowing code for a narrowing of k needles; 0
    // outside 1 to 7.
    int GetNarrowingCount(int needles) const { return Entry(narrowing, needles); }
    // The hide cells that follow them; 0 outside 1 to 7.
    int GetHideCount(int needles) const { return Entry(hide, needles); }
    static int Entry(const PerNeedles& entries, int needles) {
        return needles >= 1 && needles <= kMostNeedles
                   ? entries[static_cast<std::size_t>(needles - 1)]
                   : 0;
    }
};

// One mark in `row` (a row of the marked copy), from index `start` on; cells
// outside the row are never written. A narrowing mark of `needles` (1 to 7,
// else nothing) writes `count` code cells and `hide` hide cells: at a left
// edge the codes from `start` inwards and the hide cells after them, only
// below `limit` cells from `start`; at a right edge the hide cells first and
// the codes ending at the edge, skipping what lies more than `limit` cells
// left of the edge. An extending mark writes `count` cells, its innermost
// one with the closing code. `front` picks the front-bed codes. Answers how
// many cells were written.
int DoNarrowExtend(std::span<std::uint8_t> row, int start, const ShapeSettings& settings,
                   bool narrow, bool leftEdge, bool front, int count, int hide, int limit,
                   int needles);

// A copy of `area` of `knit` (column 0 is `area.left`) in which the edges of
// rows `area.top + 1` to `area.bottom - 2` are marked by comparing each row
// with the row above it; a null image when no mark was written or the copy
// cannot be made. `area` lies inside `knit`.
QImage MarkShapeEdges(const QImage& knit, const platform::Rect& area,
                      const ShapeSettings& settings);

}  // namespace velmar
