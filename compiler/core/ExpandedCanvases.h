#pragma once

#include "compiler/records/PartBuffers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// The knit, intarsia, jacquard and function-line canvases that a conversion
// writes row by row from the bottom. Their height starts at the first
// multiple of 256 at or above the end row and grows by 128 rows whenever
// the rows written reach it. A conversion runs twice over its rows: the
// first run only counts them, so that the second writes each row once,
// straight into grids of their final height.
class ExpandedCanvases {
public:
    enum Canvas : std::size_t { Knit, Intarsia, Jacquard, FuncLine, CanvasCount };

    ExpandedCanvases(std::uint32_t patternWidth, std::uint32_t funcLineWidth, std::uint32_t endRow);

    // Ends the counting run: the grids are made for the rows counted, and
    // the rows appended from now on are written from the bottom again.
    // False when they cannot be made.
    bool StartWriting();

    // Appends one row of each canvas; each is cut or padded with 0 to its
    // canvas's width.
    void AppendRow(std::span<const std::uint8_t> knit, std::span<const std::uint8_t> intarsia,
                   std::span<const std::uint8_t> jacquard, std::span<const std::uint8_t> funcLine);

    std::uint32_t RowsWritten() const { return m_rows; }
    std::uint32_t Height() const { return m_height; }
    // The function-line cells of the row written last; empty before the
    // first and while counting.
    std::span<std::uint8_t> LastFuncLine();

    // Slots 6 to 9 of `output` take the grids.
    void MoveTo(tagHcdBufferInfo& output);

private:
    void EnsureOutputRows();

    std::array<std::uint32_t, CanvasCount> m_widths;
    std::array<tagDataBufferInfo, CanvasCount> m_grids;
    bool m_writing = false;
    std::uint32_t m_rows = 0;
    std::uint32_t m_height;
};

}  // namespace compile
