/*
 * Builds four canvases in step, one row at a time, over two runs of the same AppendRow calls. The
 * first run moves only m_rows and m_height; StartWriting then allocates grids of that height and
 * restarts the row count, and the second run fills them. MoveTo hands the grids over to the
 * output, so it comes last.
 */
#include "compiler/core/ExpandedCanvases.h"

#include <algorithm>
#include <memory>
#include <new>

namespace compile {
namespace {

constexpr std::uint32_t kHeightStep = 256;
constexpr std::uint32_t kGrowthRows = 128;
constexpr std::uint32_t kColumnStep = 4;

// 300 rows at step 256 give 555 / 256 * 256 = 512, and a width of 101 at step 4 gives 104; exact
// multiples and 0 stay as they are.
constexpr std::uint32_t RoundUp(std::uint32_t value, std::uint32_t step) {
    return (value + step - 1) / step * step;
}

// Indexed by Canvas, so the order here must match the enum.
constexpr std::array<std::size_t, ExpandedCanvases::CanvasCount> kSlots{
    KnitImageSlot, IntarsiaImageSlot, JacquardImageSlot, FuncLineImageSlot};

}  // namespace

ExpandedCanvases::ExpandedCanvases(std::uint32_t patternWidth, std::uint32_t funcLineWidth,
                                   std::uint32_t endRow)
    : m_widths{RoundUp(patternWidth, kColumnStep), RoundUp(patternWidth, kColumnStep),
               RoundUp(patternWidth, kColumnStep), funcLineWidth},
      m_height(RoundUp(endRow, kHeightStep)) {}

void ExpandedCanvases::EnsureOutputRows() {
    if (m_rows >= m_height) {
        m_height += kGrowthRows;
    }
}

// Every row below the counted ones is written whole, so only the rows above
// them need clearing.
bool ExpandedCanvases::StartWriting() {
    // The cells start uninitialised and the counted rows are not cleared below, so the second run
    // must append as many rows as the first.
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        const std::size_t bytes = std::size_t{m_widths[canvas]} * m_height;
        std::unique_ptr<std::uint8_t[]> cells(new (std::nothrow) std::uint8_t[bytes]);
        if (!cells || !m_grids[canvas].AdoptGrid(m_widths[canvas], m_height, std::move(cells))) {
            return false;
        }
        // The bytes begin with the top row: with 520 rows counted and a height of 640, the first
        // 120 rows are cleared.
        const std::span<std::uint8_t> unwritten =
            m_grids[canvas].bytes().first(std::size_t{m_widths[canvas]} * (m_height - m_rows));
        std::fill(unwritten.begin(), unwritten.end(), std::uint8_t{0});
    }
    m_writing = true;
    m_rows = 0;
    return true;
}

void ExpandedCanvases::AppendRow(std::span<const std::uint8_t> knit,
                                 std::span<const std::uint8_t> intarsia,
                                 std::span<const std::uint8_t> jacquard,
                                 std::span<const std::uint8_t> funcLine) {
    EnsureOutputRows();
    if (m_writing) {
        const std::array<std::span<const std::uint8_t>, CanvasCount> rows{knit, intarsia, jacquard,
                                                                          funcLine};
        for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
            const std::span<std::uint8_t> cells = m_grids[canvas].GetRowPtr(m_rows);
            const std::span<const std::uint8_t> row =
                rows[canvas].first(std::min(cells.size(), rows[canvas].size()));
            // The padding also overwrites the uninitialised cells that rounding the width up has
            // added.
            std::fill(std::copy(row.begin(), row.end(), cells.begin()), cells.end(),
                      std::uint8_t{0});
        }
    }
    ++m_rows;
}

std::span<std::uint8_t> ExpandedCanvases::LastFuncLine() {
    return m_writing && m_rows != 0 ? m_grids[FuncLine].GetRowPtr(m_rows - 1)
                                    : std::span<std::uint8_t>();
}

void ExpandedCanvases::MoveTo(tagHcdBufferInfo& output) {
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        output.parts[kSlots[canvas]] = std::move(m_grids[canvas]);
    }
}

}  // namespace compile
