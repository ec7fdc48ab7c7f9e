/*
 * Keeps a fixed grid of on/off cells of which the top left m_nWidth by m_nHeight part is in use.
 * Reads and toggles go through Contains, so a cell outside that part reads as off and cannot be
 * changed. Both sides are clamped to 1 to kSide, which keeps the indexes within the grid.
 */
#include "flatmachine/dialogs/BackIntarsiaCells.h"

#include <algorithm>
#include <cstddef>

namespace velmar {
namespace {

std::size_t GridIndex(int index) {
    return static_cast<std::size_t>(index);
}

}  // namespace

BackIntarsiaCells::BackIntarsiaCells(int width, int height, const Grid& cells)
    : m_nWidth(ClampSide(width)), m_nHeight(ClampSide(height)), m_cells(cells) {}

int BackIntarsiaCells::ClampSide(int side) {
    return std::clamp(side, 1, kSide);
}

bool BackIntarsiaCells::Contains(int column, int row) const {
    return column >= 0 && row >= 0 && column < m_nWidth && row < m_nHeight;
}

bool BackIntarsiaCells::IsOn(int column, int row) const {
    return Contains(column, row) && m_cells[GridIndex(row)][GridIndex(column)] != 0;
}

bool BackIntarsiaCells::Toggle(int column, int row) {
    if (!Contains(column, row)) {
        return false;
    }
    std::int32_t& cell = m_cells[GridIndex(row)][GridIndex(column)];
    cell = cell == 0 ? 1 : 0;
    return true;
}

// Kept cells stay aligned to the bottom left: growing from 3 to 5 rows moves row 2 to row 4 and
// leaves rows 0 and 1 empty, and shrinking drops rows from the top.
void BackIntarsiaCells::Resize(int width, int height, bool keep) {
    Grid resized{};
    const int newWidth = ClampSide(width);
    const int newHeight = ClampSide(height);
    if (keep) {
        const int rows = std::min(newHeight, m_nHeight);
        const int columns = std::min(newWidth, m_nWidth);
        for (int k = 0; k < rows; ++k) {
            const auto& from = m_cells[GridIndex(m_nHeight - 1 - k)];
            std::copy_n(from.begin(), columns, resized[GridIndex(newHeight - 1 - k)].begin());
        }
    }
    m_nWidth = newWidth;
    m_nHeight = newHeight;
    m_cells = resized;
}

}  // namespace velmar
