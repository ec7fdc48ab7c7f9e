#pragma once

#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvex {

// The search state of one colour, the record of the pattern view's find
// message: the finder keeps one per colour.
struct tagFindColor {
    // 0 before the first search of the colour, 1 next, 2 previous: anything
    // but 1 searches backward.
    int direction = 0;
    // The colour code; negative for none.
    int colour = -1;
    // The cell of the last find, or a start corner before the first.
    QPoint position;
    // The cells searched, in canvas coordinates.
    platform::Rect area;
};

inline constexpr int kFindNext = 1;
inline constexpr int kFindPrevious = 2;

// The first cell of `find.colour` after (or before) `find.position` in the
// area's row-major order, wrapping at the area's ends; the cell at the
// position itself is never examined, and a position outside the area starts
// at its first (or last) cell. Nothing in an empty area; a non-empty one
// must lie inside the 8-bit `canvas`.
std::optional<QPoint> FindColorCell(const QImage& canvas, const tagFindColor& find);

// The distinct codes of the 8-bit `canvas` in `area` (clipped to it) in the
// order first met, reading column by column, each column from the top.
std::vector<std::uint8_t> CollectColors(const QImage& canvas, const platform::Rect& area);

}  // namespace tarvex
