/*
 * Holds the rows that one source row expands into as flat row-major arrays, one for each canvas,
 * that grow downward on demand. Reach must have succeeded for a row before Row, Set or
 * CopySourceCell can touch it; until then they give an empty span or do nothing. The written marks
 * are kept apart from the cells.
 */
#include "compiler/packages/PackageRows.h"

#include <algorithm>

namespace compile {

// A cap of 0 is raised to 1, because row 0 is held from the start.
PackageRows::PackageRows(const std::array<std::span<const std::uint8_t>, CanvasCount>& source,
                         std::uint32_t rowCap)
    : m_source(source), m_rowCap(std::max(rowCap, std::uint32_t{1})) {
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        m_widths[canvas] = static_cast<std::uint32_t>(source[canvas].size());
        if (canvas != FuncLine) {
            m_cells[canvas].assign(source[canvas].begin(), source[canvas].end());
        } else {
            m_cells[canvas].assign(source[canvas].size(), 0);
        }
    }
}

bool PackageRows::Reach(std::uint64_t row) {
    if (row >= m_rowCap) {
        return false;
    }
    if (row >= m_rows) {
        m_rows = static_cast<std::uint32_t>(row + 1);
        for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
            // The widths never change, so the cells already held keep their place and the new ones
            // start as 0. Growing may move the storage, so spans taken from Row earlier must be
            // fetched again.
            m_cells[canvas].resize(std::size_t{m_widths[canvas]} * m_rows);
        }
    }
    return true;
}

std::span<std::uint8_t> PackageRows::Row(Canvas canvas, std::uint32_t row) {
    if (row >= m_rows) {
        return {};
    }
    return std::span<std::uint8_t>(m_cells[canvas])
        .subspan(std::size_t{m_widths[canvas]} * row, m_widths[canvas]);
}

std::span<const std::uint8_t> PackageRows::Row(Canvas canvas, std::uint32_t row) const {
    if (row >= m_rows) {
        return {};
    }
    return std::span<const std::uint8_t>(m_cells[canvas])
        .subspan(std::size_t{m_widths[canvas]} * row, m_widths[canvas]);
}

void PackageRows::Set(Canvas canvas, std::uint32_t row, std::uint32_t column, std::uint8_t value) {
    if (row < m_rows && column < m_widths[canvas]) {
        m_cells[canvas][std::size_t{m_widths[canvas]} * row + column] = value;
    }
}

void PackageRows::CopySourceCell(Canvas canvas, std::uint32_t row, std::uint32_t column) {
    if (column < m_widths[canvas]) {
        Set(canvas, row, column, m_source[canvas][column]);
    }
}

// The rows stay held and the written marks stay set.
void PackageRows::ClearCells() {
    for (std::vector<std::uint8_t>& cells : m_cells) {
        std::fill(cells.begin(), cells.end(), std::uint8_t{0});
    }
}

void PackageRows::MarkWritten(std::uint32_t row) {
    if (row >= m_written.size()) {
        m_written.resize(row + 1);
    }
    m_written[row] = true;
    m_lastWritten = std::max(m_lastWritten.value_or(0), row);
}

}  // namespace compile
