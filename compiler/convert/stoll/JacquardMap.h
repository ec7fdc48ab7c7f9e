#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The PAT image unpacked to one byte per needle, each the code of the
// needle's symbol, row 1 first and without the header row.
namespace compile::stoll {

class VEK_EXPORT JacquardMap {
public:
    // An empty map, as every conversion starts with.
    JacquardMap() = default;

    // The map of `image`; an empty one when the image is not whole.
    static JacquardMap UnpackJacquardMap(std::span<const std::uint8_t> image);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t CellCount() const { return m_cells.size(); }

    // The 1-based needle of the first or last cell of `row` (1 to Height)
    // that holds a code other than 0; -1 for a map without width, -2 for a
    // row outside it, -3 for a row of zeros.
    int GetJacquardRowFirstNeedle(int row) const;
    int GetJacquardRowLastNeedle(int row) const;

    // The cells of `row` (1 to Height), at least Width of them; empty for a
    // row outside the map.
    std::span<const std::uint8_t> Row(int row) const;

private:
    int FindCodedNeedle(int row, bool last) const;

    std::vector<std::uint8_t> m_cells;
    std::size_t m_rowCells = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace compile::stoll
