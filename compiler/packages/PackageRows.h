#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

// One pattern row being expanded by its packages, and the rows it expands
// into: knit, intarsia and jacquard rows of the pattern's width and
// function-line rows, counted from row 0 up. Row 0 starts as a copy of the
// source row with its function line zeroed. The rows grow as the packages
// write, never past a cap, and the rows whose function line a package wrote
// are kept.
class PackageRows {
public:
    enum Canvas : std::size_t { Knit, Intarsia, Jacquard, FuncLine, CanvasCount };

    // The source row's cells of each canvas; `rowCap` rows at most.
    PackageRows(const std::array<std::span<const std::uint8_t>, CanvasCount>& source,
                std::uint32_t rowCap);

    std::span<const std::uint8_t> Source(Canvas canvas) const { return m_source[canvas]; }
    std::uint32_t Width(Canvas canvas) const { return m_widths[canvas]; }

    std::uint32_t Rows() const { return m_rows; }
    std::uint32_t LastRow() const { return m_rows - 1; }
    // Grows to hold `row`; false, unchanged, when that passes the cap.
    bool Reach(std::uint64_t row);
    std::span<std::uint8_t> Row(Canvas canvas, std::uint32_t row);
    std::span<const std::uint8_t> Row(Canvas canvas, std::uint32_t row) const;
    // A cell of a row held; nothing outside the rows and their width.
    void Set(Canvas canvas, std::uint32_t row, std::uint32_t column, std::uint8_t value);
    // The source row's cell in a row held.
    void CopySourceCell(Canvas canvas, std::uint32_t row, std::uint32_t column);
    // Every cell of every row held becomes 0.
    void ClearCells();

    bool IsWritten(std::uint32_t row) const { return row < m_written.size() && m_written[row]; }
    void MarkWritten(std::uint32_t row);
    // The highest row whose function line a package wrote; none before.
    std::optional<std::uint32_t> LastWritten() const { return m_lastWritten; }

private:
    std::array<std::span<const std::uint8_t>, CanvasCount> m_source;
    std::array<std::uint32_t, CanvasCount> m_widths{};
    std::array<std::vector<std::uint8_t>, CanvasCount> m_cells;
    std::vector<bool> m_written;
    std::optional<std::uint32_t> m_lastWritten;
    std::uint32_t m_rows = 1;
    std::uint32_t m_rowCap;
};

}  // namespace compile
