/*
 * Unpacks a PAT image into one cell per needle and finds the first and last coded needle of a row.
 * The cells lie in one flat list, and the row length in cells, taken from the image's row bytes
 * and not from its width, is the step from row to row.
 */
#include "compiler/convert/stoll/JacquardMap.h"

#include "compiler/convert/stoll/PatImage.h"

#include <algorithm>
#include <optional>

namespace compile::stoll {

JacquardMap JacquardMap::UnpackJacquardMap(std::span<const std::uint8_t> image) {
    JacquardMap map;
    const std::optional<PatImageShape> shape = ReadPatShape(image);
    if (!shape) {
        return map;
    }
    map.m_width = shape->width;
    map.m_height = shape->height;
    map.m_rowCells = 2 * shape->rowBytes;
    map.m_cells.reserve(2 * (image.size() - shape->rowBytes));
    for (const std::uint8_t pair : image.subspan(shape->rowBytes)) {
        // The high half is the left needle, the order in which the image was packed.
        map.m_cells.push_back(static_cast<std::uint8_t>(pair >> 4));
        map.m_cells.push_back(static_cast<std::uint8_t>(pair & 0x0F));
    }
    return map;
}

std::span<const std::uint8_t> JacquardMap::Row(int row) const {
    if (row < 1 || row > m_height) {
        return {};
    }
    const std::size_t start = static_cast<std::size_t>(row - 1) * m_rowCells;
    return std::span<const std::uint8_t>(m_cells).subspan(start, m_rowCells);
}

int JacquardMap::GetJacquardRowFirstNeedle(int row) const {
    return FindCodedNeedle(row, false);
}

int JacquardMap::GetJacquardRowLastNeedle(int row) const {
    return FindCodedNeedle(row, true);
}

int JacquardMap::FindCodedNeedle(int row, bool last) const {
    // An empty map has no rows either, so without this test it would answer -2 instead of -1.
    if (m_cells.empty() || m_width == 0) {
        return -1;
    }
    // The search covers the whole stored row, so cells beyond the width have to be 0 to stay out
    // of the answer.
    const std::span<const std::uint8_t> cells = Row(row);
    if (cells.empty()) {
        return -2;
    }
    const auto coded = [](std::uint8_t cell) { return cell != 0; };
    if (last) {
        const auto found = std::find_if(cells.rbegin(), cells.rend(), coded);
        // The distance to rend() is already 1-based: cells 0, 5, 5, 0 give 3 here and 2 for the
        // first needle below.
        return found == cells.rend() ? -3 : static_cast<int>(cells.rend() - found);
    }
    const auto found = std::find_if(cells.begin(), cells.end(), coded);
    return found == cells.end() ? -3 : static_cast<int>(found - cells.begin()) + 1;
}

}  // namespace compile::stoll
