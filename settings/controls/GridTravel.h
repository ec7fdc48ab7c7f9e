#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <functional>
#include <optional>

// How the shared grid's keys travel between editable cells, and its colour
// pairs, apart from any window.
namespace prefsmith {

struct GridCell {
    int row = -1;
    int column = -1;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

enum class GridMove {
    Right,  // Tab, Enter and Right: on along the row, then the next row, then row 0
    Left,   // Shift+Tab and Left: back along the row, then the previous row's end,
            // then the last row
    Up,     // the same column a row up, the last row above row 0
    Down,   // the same column a row down, row 0 below the last row
};

// The first cell after `start` in the direction of `move` that `editable`
// accepts; none when a full pass comes back to `start`.
VEK_EXPORT std::optional<GridCell> travelGrid(GridCell start, GridMove move, int rows, int columns,
                                              const std::function<bool(GridCell)>& editable);

// Colours as 0x00BBGGRR. Pair 0, red on light yellow, marks the cells that
// may not be edited.
struct GridColorPair {
    std::uint32_t text;
    std::uint32_t back;
};

// The pair at `index` modulo 6.
VEK_EXPORT GridColorPair gridColorPair(unsigned index);

}  // namespace prefsmith
