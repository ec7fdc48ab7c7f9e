#pragma once

#include <array>
#include <cstdint>

namespace velmar {

// The back-intarsia grid: Width() x Height() cells of 0 (off) or 1 (on) in
// the top-left corner of a 64 x 64 block, row 0 at the top. Cells outside
// the sides are never read.
class BackIntarsiaCells {
public:
    static constexpr int kSide = 64;
    using Grid = std::array<std::array<std::int32_t, kSide>, kSide>;

    // Both sides are held to 1 to 64.
    BackIntarsiaCells(int width, int height, const Grid& cells = {});

    static int ClampSide(int side);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const Grid& Cells() const { return m_cells; }
    bool Contains(int column, int row) const;
    bool IsOn(int column, int row) const;
    // Switches the cell between off and on; false, changing nothing, for a
    // cell outside the grid.
    bool Toggle(int column, int row);
    // New sides (held to 1 to 64) with every cell off, or, with `keep`, the
    // old cells that still fit kept at the same place from the bottom-left
    // corner.
    void Resize(int width, int height, bool keep);

private:
    int m_nWidth;
    int m_nHeight;
    Grid m_cells;
};

}  // namespace velmar
